/*
 * Pins down the JSON form of sales, credit notes, quotations, delivery notes and the list replies
 * that carry them. Text goes through j and fromJson into a struct; sales also go back out through
 * toJson, and round trips join the two directions to show what survives. The record types differ
 * in strictness, in defaults and in which keys may stand in for others, so a rule shown for one
 * must not be assumed for another. One test replaces the shared clock source for a single read,
 * which makes the order of its calls matter.
 */
#include "models/sales_documents_models.h"

#include "core/clock.h"

#include <gtest/gtest.h>

#include <functional>

using namespace orv;

namespace {

// Parsing yields a fresh value per call, so tests that use the same text don't share a Json
// object.
Json j(const char* text) { return Json::parse(text); }

// Used by the reading, writing and round-trip tests, so a value changed here must also change in
// their expected results. etims_receipt_number and payment_method_id are sent as numbers although
// the sale holds them as text, and created_at carries six fraction digits to exercise
// microseconds.
const char* kFullSale = R"({
    "id":"s1","sale_number":1042,"customer":{"id":"c1","name":"Wanjiru"},
    "subtotal":862.07,"tax":137.93,"discount":0,"total":1000,"status":"COMPLETED",
    "created_at":"2026-03-01T10:15:30.123456Z","display_number":"INV-1042",
    "etims_receipt_number":120,"etims_mrc_number":"KRAMW0012","etims_sdcid":"KRACU0100",
    "etims_receipt_signature":"V249J39C","etims_internal_data":"ABCD-EFGH",
    "etims_vscu_receipt_publication_date":"20260301101530","etims_verification_url":"https://etims.example/v?x=1",
    "payment_method_id":7,"amount_tendered":1000,"change_given":0.0,
    "items":[{"id":"i1","product_id":"p1","product":{"name":"Sugar","sku":"SUG"},"quantity":2,
              "unit_price":500,"discount":0,"tax":137.93,"total":1000}]})";

} // namespace

TEST(ApiSale, ReadsEveryField)
{
    auto s = ApiSale::fromJson(j(kFullSale));
    EXPECT_EQ(s.id, "s1");
    EXPECT_EQ(s.saleNumber, 1042);
    // The customer is optional; the assertion keeps the next line from dereferencing an empty
    // value.
    ASSERT_TRUE(s.customer);
    EXPECT_EQ(s.customer->name, "Wanjiru");
    EXPECT_EQ(s.subtotal, 862.07);
    EXPECT_EQ(s.tax, 137.93);
    EXPECT_EQ(s.total, 1000.0);
    EXPECT_EQ(s.status, "COMPLETED");
    // The last two arguments are microseconds and the UTC mark: .123456 becomes 123456, and the
    // trailing Z becomes true.
    EXPECT_EQ(s.createdAt, DateTime(2026, 3, 1, 10, 15, 30, 123456, true));
    EXPECT_EQ(s.displayNumber, QString("INV-1042"));
    EXPECT_EQ(s.etimsReceiptNumber, QString("120"));
    EXPECT_EQ(s.etimsMrcNumber, QString("KRAMW0012"));
    EXPECT_EQ(s.etimsSdcid, QString("KRACU0100"));
    EXPECT_EQ(s.etimsReceiptSignature, QString("V249J39C"));
    EXPECT_EQ(s.etimsInternalData, QString("ABCD-EFGH"));
    EXPECT_EQ(s.etimsVscuReceiptPublicationDate, QString("20260301101530"));
    EXPECT_EQ(s.etimsVerificationUrl, QString("https://etims.example/v?x=1"));
    EXPECT_EQ(s.paymentMethodId, QString("7"));
    EXPECT_EQ(s.amountTendered, 1000.0);
    // The member is optional, so this shows that a sent 0.0 is kept as a value and not confused
    // with a missing key.
    EXPECT_EQ(s.changeGiven, 0.0);
    ASSERT_EQ(s.items.size(), 1u);
    EXPECT_EQ(s.items[0], (ApiSaleItem{"i1", "p1", QString("Sugar"), QString("SUG"), 2, 500, 0, 137.93, 1000}));
}

// The first key wins when it holds a value, and null counts as absent: a null etims_sdcid with
// etims_sdc_id B gives B. Values that aren't text are converted instead of refused, so 5 becomes
// the text 5 and an object becomes its compact JSON.
TEST(ApiSale, FallbackKeysAndAnyValueFields)
{
    struct Case {
        const char* json;
        std::optional<QString> sdcid, url, receipt;
    };
    const Case cases[] = {
        {R"({"etims_sdcid":"A","etims_sdc_id":"B"})", QString("A"), std::nullopt, std::nullopt},
        {R"({"etims_sdcid":null,"etims_sdc_id":"B"})", QString("B"), std::nullopt, std::nullopt},
        {R"({"etims_qr_url":"https://q"})", std::nullopt, QString("https://q"), std::nullopt},
        {R"({"etims_verification_url":"https://v","etims_qr_url":"https://q"})", std::nullopt, QString("https://v"),
         std::nullopt},
        {R"({"etims_sdcid":5,"etims_verification_url":true,"etims_receipt_number":12.5})", QString("5"),
         QString("true"), QString("12.5")},
        {R"({"etims_receipt_number":{"a":1}})", std::nullopt, std::nullopt, QString(R"({"a":1})")},
    };
    for (const auto& c : cases) {
        auto s = ApiSale::fromJson(j(c.json));
        EXPECT_EQ(s.etimsSdcid, c.sdcid) << c.json;
        EXPECT_EQ(s.etimsVerificationUrl, c.url) << c.json;
        EXPECT_EQ(s.etimsReceiptNumber, c.receipt) << c.json;
    }
}

TEST(ApiSale, OnlyTypedKeysFail)
{
    // created_at fails both by type (17) and by content (yesterday). 9.3e18 lies just above the
    // signed 64-bit maximum of about 9.22e18, so sale_number needs a range check before
    // conversion. A fault in a line item isn't contained there but fails the sale.
    const char* failing[] = {
        R"({"id":1})",
        R"({"sale_number":"12"})",
        R"({"customer":"Wanjiru"})",
        R"({"customer":{"name":3}})",
        R"({"subtotal":"1"})",
        R"({"tax":false})",
        R"({"discount":[]})",
        R"({"total":"1000"})",
        R"({"status":3})",
        R"({"created_at":17})",
        R"({"created_at":"yesterday"})",
        R"({"amount_tendered":"500"})",
        R"({"change_given":"0"})",
        R"({"items":{}})",
        R"({"items":[null]})",
        R"({"items":[{"quantity":"2"}]})",
        R"({"items":[{"product":{"name":5}}]})",
        R"({"sale_number":9.3e18})",
    };
    for (const char* f : failing)
        EXPECT_THROW(ApiSale::fromJson(j(f)), ReplyShapeError) << f;
    // These keys accept arrays, objects, booleans and numbers. Reading one of them as strict text
    // would start rejecting replies that are accepted now.
    EXPECT_NO_THROW(ApiSale::fromJson(j(R"({"display_number":[1],"payment_method_id":{},"etims_mrc_number":false,
        "etims_internal_data":3,"etims_vscu_receipt_publication_date":[],"etims_receipt_signature":1.0})")));
}

// Name and SKU come from the nested product object: the last case has product_name and sku beside
// a null product, and both are ignored. A product that is text, a number or an array gives neither
// and doesn't throw, but inside an object the members are typed, so a numeric sku throws.
TEST(ApiSaleItem, ProductObjectOnly)
{
    struct Case {
        const char* json;
        std::optional<QString> name, sku;
    };
    const Case cases[] = {
        {R"({"product":{"name":"Tea","sku":"T1"}})", QString("Tea"), QString("T1")},
        {R"({"product":{"name":"Tea"}})", QString("Tea"), std::nullopt},
        {R"({"product":{}})", std::nullopt, std::nullopt},
        {R"({"product":"Tea"})", std::nullopt, std::nullopt},
        {R"({"product":42})", std::nullopt, std::nullopt},
        {R"({"product":["Tea"]})", std::nullopt, std::nullopt},
        {R"({"product":null,"product_name":"Tea","sku":"T1"})", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        auto item = ApiSaleItem::fromJson(j(c.json));
        EXPECT_EQ(item.productName, c.name) << c.json;
        EXPECT_EQ(item.productSku, c.sku) << c.json;
    }
    EXPECT_EQ(ApiSaleItem::fromJson(j("{}")), ApiSaleItem{});
    EXPECT_THROW(ApiSaleItem::fromJson(j(R"({"product":{"sku":1}})")), ReplyShapeError);
}

// Letter case differs between the defaults: sales and credit notes start as PENDING, delivery
// notes as pending, quotations as draft. Code that compares statuses has to use the form of the
// record at hand.
TEST(SalesDocuments, StatusAndQuantityDefaults)
{
    EXPECT_EQ(ApiSale::fromJson(j("{}")).status, "PENDING");
    EXPECT_EQ(ApiQuotation::fromJson(j("{}")).status, "draft");
    EXPECT_EQ(ApiDeliveryNote::fromJson(j("{}")).status, "pending");
    EXPECT_EQ(ApiCreditNote::fromJson(j("{}")).status, "PENDING");
    // For a quotation line, missing or null means 1 while a sent 0 stays 0, so the default depends
    // on whether a value was sent. A delivery line without a quantity gets 0 instead.
    EXPECT_EQ(ApiQuotationItem::fromJson(j("{}")).quantity, 1.0);
    EXPECT_EQ(ApiQuotationItem::fromJson(j(R"({"quantity":null})")).quantity, 1.0);
    EXPECT_EQ(ApiQuotationItem::fromJson(j(R"({"quantity":0})")).quantity, 0.0);
    EXPECT_EQ(ApiDeliveryNoteItem::fromJson(j("{}")).quantity, 0.0);
}

TEST(ApiSale, ToJsonMinimalWritesNineKeys)
{
    // Customer, display number and publication date are set here because toJson leaves them out;
    // their absence from the text below is part of the check. Optional members without a value get
    // no key, not a null.
    auto s = ApiSale::fromJson(j(R"({"id":"s9","sale_number":12,"subtotal":100,"total":116,"tax":16,
                                      "created_at":"2026-03-01T10:15:30Z","customer":{"id":"c"},
                                      "display_number":"X","etims_vscu_receipt_publication_date":"2026"})"));
    // Comparing dumped text also fixes the key order and number form: a subtotal sent as 100 goes
    // out as 100.0, while sale_number stays 12.
    EXPECT_EQ(dumpCompact(s.toJson()),
              R"({"id":"s9","sale_number":12,"subtotal":100.0,"tax":16.0,"discount":0.0,"total":116.0,)"
              R"("status":"PENDING","created_at":"2026-03-01T10:15:30.000Z","items":[]})");
}

TEST(ApiSale, ToJsonFullKeyOrder)
{
    // etimsSdcid and etimsVerificationUrl go out under etims_sdc_id and etims_qr_url, not under
    // the keys they were read from. The receipt number, read as 120, is written in quotes because
    // the sale holds text, and a change_given of 0.0 is still written because it is present.
    auto s = ApiSale::fromJson(j(kFullSale));
    EXPECT_EQ(dumpCompact(s.toJson()),
              R"({"id":"s1","sale_number":1042,"subtotal":862.07,"tax":137.93,"discount":0.0,"total":1000.0,)"
              R"("status":"COMPLETED","created_at":"2026-03-01T10:15:30.123456Z","etims_receipt_number":"120",)"
              R"("etims_mrc_number":"KRAMW0012","etims_sdc_id":"KRACU0100","etims_receipt_signature":"V249J39C",)"
              R"("etims_internal_data":"ABCD-EFGH","etims_qr_url":"https://etims.example/v?x=1",)"
              R"("payment_method_id":"7","amount_tendered":1000.0,"change_given":0.0,)"
              R"("items":[{"id":"i1","product_id":"p1","quantity":2.0,"unit_price":500.0,"discount":0.0,)"
              R"("tax":137.93,"total":1000.0}]})");
    // An ApiSaleItem placed in a Json initialiser converts itself, with no explicit toJson call.
    // Its product name n and SKU s are set but don't appear in the text.
    Json body = {{"sale", ApiSaleItem{"a", "b", QString("n"), QString("s"), 1.5, 3, 0, 0, 4.5}}};
    EXPECT_EQ(dumpCompact(body),
              R"({"sale":{"id":"a","product_id":"b","quantity":1.5,"unit_price":3.0,"discount":0.0,"tax":0.0,"total":4.5}})");
}

// The fraction has three digits when the microseconds are whole milliseconds and six otherwise:
// 250000 gives .250, 250001 gives .250001, and 999 gives .000999 with its leading zeros. Z follows
// the UTC values and is absent from the others, and the year 7 is padded to four digits.
TEST(ApiSale, CreatedAtText)
{
    struct Case {
        DateTime value;
        const char* text;
    };
    const Case cases[] = {
        {DateTime(2026, 3, 1, 10, 15, 30, 0, true), "2026-03-01T10:15:30.000Z"},
        {DateTime(2026, 3, 1, 10, 15, 30, 250000, true), "2026-03-01T10:15:30.250Z"},
        {DateTime(2026, 3, 1, 10, 15, 30, 250001, false), "2026-03-01T10:15:30.250001"},
        {DateTime(2026, 3, 1, 10, 15, 30, 999, false), "2026-03-01T10:15:30.000999"},
        {DateTime(7, 1, 2, 3, 4, 5, 6000, true), "0007-01-02T03:04:05.006Z"},
    };
    for (const auto& c : cases) {
        ApiSale s;
        s.createdAt = c.value;
        EXPECT_EQ(s.toJson()["created_at"], c.text);
        // Reading the text back gives the same instant and the same mark.
        EXPECT_EQ(ApiSale::fromJson(s.toJson()).createdAt, c.value) << c.text;
    }

    // Read without a stamp: the local time of reading, written without a zone.
    clock::setSource([] { return std::int64_t(1'772'360'130'500'000); });
    // The missing created_at is filled from the replaced clock, which stands half a second past
    // 10:15:30 UTC on 1 March 2026.
    auto stamped = ApiSale::fromJson(j("{}"));
    // Cleared straight after the read, so that later tests don't run with a frozen clock.
    clock::setSource(nullptr);
    // The value is marked local but still stands for the instant the clock gave; the mark changes
    // how the time is written, not the moment.
    EXPECT_FALSE(stamped.createdAt.isUtc());
    EXPECT_EQ(stamped.createdAt.toMicrosSinceEpoch(), 1'772'360'130'500'000);
    const std::string text = stamped.toJson()["created_at"];
    // The hour depends on the machine's time zone, so just the length and the fraction are
    // compared. The 23 characters are ten for the date, one for T, eight for the time and four for
    // .500; a trailing Z would make 24.
    EXPECT_EQ(text.size(), 23u) << text;
    EXPECT_EQ(text.substr(19), ".500");
}

TEST(ApiSale, CacheRoundTrip)
{
    auto original = ApiSale::fromJson(j(kFullSale));
    // This read relies on the fallback keys, because toJson writes etims_sdc_id and etims_qr_url.
    // Without the fallback, both values would be lost on the way back.
    auto reread = ApiSale::fromJson(original.toJson());
    // The resets below list what a trip through toJson loses. A new member that toJson doesn't
    // write has to be reset here as well, or the comparison fails whenever kFullSale fills it.
    ApiSale expected = original;
    expected.customer.reset();
    expected.displayNumber.reset();
    expected.etimsVscuReceiptPublicationDate.reset();
    for (auto& item : expected.items) {
        item.productName.reset();
        item.productSku.reset();
    }
    EXPECT_EQ(reread, expected);
    // A second trip changes nothing.
    EXPECT_EQ(dumpCompact(ApiSale::fromJson(reread.toJson()).toJson()), dumpCompact(original.toJson()));

    // These values are easy to damage: one microsecond needs the six-digit form, a time without
    // the UTC mark must come back unmarked, and 0.1 + 0.2 is 0.30000000000000004 as a double, so
    // the text must carry enough digits to restore it exactly.
    ApiSale local;
    local.createdAt = DateTime(2026, 1, 31, 23, 59, 59, 1, false);
    local.amountTendered = 0.1 + 0.2;
    EXPECT_EQ(ApiSale::fromJson(local.toJson()), local);
}

TEST(ApiCreditNote, ReadsAnyValueFieldsAndVerification)
{
    // Credit notes are looser than sales: id, status and notes take values that aren't text and
    // hold them as text, so 55 is fine as an id here but a numeric id fails a sale. The last three
    // keys carry a number, an array and an object, and the read still succeeds.
    auto n = ApiCreditNote::fromJson(j(R"({"id":55,"sale_number":3,"original_sale_id":9,"status":1,"notes":false,
        "customer":{"id":"c"},"amount_tendered":10,"subtotal":8.62,"tax":1.38,"total":10,
        "etims_result_code":"000","etims_verification_url":"https://v","etims_sdcid":"S","etims_mrc_number":"M",
        "created_at":"2026-02-01","items":[{"id":"l1","quantity":1}],
        "customer_id":1,"payment_method_id":[],"etims_signing_status":{}})"));
    EXPECT_EQ(n.id, "55");
    EXPECT_EQ(n.saleNumber, 3);
    EXPECT_EQ(n.originalSaleId, QString("9"));
    EXPECT_EQ(n.status, "1");
    EXPECT_EQ(n.notes, QString("false"));
    EXPECT_EQ(n.amountTendered, 10.0);
    EXPECT_FALSE(n.changeGiven);
    // A date without a time means midnight, and without a zone it isn't marked UTC.
    EXPECT_EQ(n.createdAt, DateTime(2026, 2, 1, 0, 0, 0, 0, false));
    ASSERT_EQ(n.items.size(), 1u);
    EXPECT_TRUE(n.isEtimsVerified());

    // A credit note has no fallback keys.
    auto noFallback = ApiCreditNote::fromJson(j(R"({"etims_sdc_id":"S","etims_qr_url":"https://q"})"));
    EXPECT_FALSE(noFallback.etimsSdcid);
    EXPECT_FALSE(noFallback.etimsVerificationUrl);

    struct Case {
        const char* json;
        bool verified;
    };
    // Verification needs the result code to be the text 000 and the URL to be present. Presence is
    // enough, so an empty URL counts while null doesn't. The number 0 is read as the text 0, which
    // differs from 000 and so isn't verified.
    const Case cases[] = {
        {R"({"etims_result_code":"000","etims_verification_url":""})", true},
        {R"({"etims_result_code":"000"})", false},
        {R"({"etims_result_code":"000","etims_verification_url":null})", false},
        {R"({"etims_result_code":0,"etims_verification_url":"https://v"})", false},
        {R"({"etims_result_code":"001","etims_verification_url":"https://v"})", false},
        {R"({"etims_verification_url":"https://v"})", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ApiCreditNote::fromJson(j(c.json)).isEtimsVerified(), c.verified) << c.json;

    const char* failing[] = {R"({"sale_number":"3"})", R"({"total":"1"})", R"({"created_at":"bad"})",
                             R"({"items":[1]})", R"({"customer":[]})", R"({"change_given":"0"})"};
    for (const char* f : failing)
        EXPECT_THROW(ApiCreditNote::fromJson(j(f)), ReplyShapeError) << f;
}

TEST(ApiQuotation, ReadsAndFails)
{
    // The line's id, product_id and tax leave no trace in the item compared below, yet they must
    // have the right type: the failing list has a text tax and numeric ids.
    auto q = ApiQuotation::fromJson(j(R"({"id":"q1","quotation_number":7,"customer":{"name":"B"},"subtotal":100,
        "tax":16,"total":116,"status":"sent","notes":"n","created_at":"2026-03-01T08:00:00+03:00",
        "valid_until":"2026-03-31","customer_id":"c","items":[{"product_name":"Tea","description":"Box",
        "quantity":2,"unit_price":50,"discount":0,"total":100,"id":"l","product_id":"p","tax":16}]})"));
    EXPECT_EQ(q.quotationNumber, 7);
    EXPECT_EQ(q.status, "sent");
    // The offset is folded into UTC: 08:00 at +03:00 is 05:00, and the value carries the UTC mark.
    EXPECT_EQ(q.createdAt, DateTime(2026, 3, 1, 5, 0, 0, 0, true));
    EXPECT_EQ(q.validUntil, DateTime(2026, 3, 31, 0, 0, 0, 0, false));
    ASSERT_EQ(q.items.size(), 1u);
    EXPECT_EQ(q.items[0], (ApiQuotationItem{"Tea", QString("Box"), 2, 50, 0, 100}));

    // valid_until is lenient about content but not about type: unreadable text gives no date,
    // while the number 20260331 throws. created_at is strict about both, so 2026-02-30, a day that
    // doesn't exist, fails the quotation.
    EXPECT_FALSE(ApiQuotation::fromJson(j(R"({"valid_until":"end of March"})")).validUntil);

    // A numeric customer_id is refused here, although a credit note accepts one.
    const char* failing[] = {
        R"({"valid_until":20260331})", R"({"created_at":"2026-02-30"})", R"({"customer_id":1})",
        R"({"notes":1})", R"({"items":[{"tax":"16"}]})", R"({"items":[{"product_id":3}]})",
        R"({"items":[{"id":3}]})", R"({"items":[{"quantity":"1"}]})", R"({"quotation_number":"7"})",
    };
    for (const char* f : failing)
        EXPECT_THROW(ApiQuotation::fromJson(j(f)), ReplyShapeError) << f;
}

TEST(ApiDeliveryNote, ReadsAndFails)
{
    // The nested invoice follows the rules of a sale, including the fallback that fills its
    // verification URL from etims_qr_url. A change to how sales are read therefore reaches
    // delivery notes too.
    auto n = ApiDeliveryNote::fromJson(j(R"({"id":"d1","delivery_note_number":4,"invoice":{"id":"s1","sale_number":9,
        "etims_qr_url":"https://q"},"status":"delivered","delivery_date":"2026-03-02T09:00:00Z",
        "shipping_method":"Van","delivery_address":"Mombasa Rd","total":50,"notes":"Gate B",
        "items":[{"product_name":"Tea","item_code":"T1","description":"Box","quantity":3,"unit":"ctn",
                  "unit_price":10,"total":30,"id":"x","product_id":"p","discount":0,"tax":4.8}],
        "created_at":"2026-03-01T12:00:00Z","customer_id":"c","invoice_id":"s1"})"));
    ASSERT_TRUE(n.invoice);
    EXPECT_EQ(n.invoice->saleNumber, 9);
    EXPECT_EQ(n.invoice->etimsVerificationUrl, QString("https://q"));
    EXPECT_EQ(n.status, "delivered");
    EXPECT_EQ(n.deliveryDate, DateTime(2026, 3, 2, 9, 0, 0, 0, true));
    EXPECT_EQ(n.shippingMethod, QString("Van"));
    EXPECT_EQ(n.deliveryAddress, QString("Mombasa Rd"));
    ASSERT_EQ(n.items.size(), 1u);
    EXPECT_EQ(n.items[0], (ApiDeliveryNoteItem{"Tea", QString("T1"), QString("Box"), 3, QString("ctn"), 10, 30}));

    // delivery_date behaves like the quotation's valid_until: text that isn't a date gives no
    // value, but a number throws.
    EXPECT_FALSE(ApiDeliveryNote::fromJson(j(R"({"delivery_date":"tomorrow"})")).deliveryDate);

    // A bad status or created_at inside the invoice fails the whole note, and so does an invoice
    // given as a bare id. A line's discount is type-checked even though the item compared above
    // doesn't show it.
    const char* failing[] = {
        R"({"invoice":{"status":3}})", R"({"invoice":{"created_at":"bad"}})", R"({"invoice":"s1"})",
        R"({"invoice_id":1})", R"({"delivery_date":1})", R"({"items":[{"unit":1}]})",
        R"({"items":[{"discount":"0"}]})", R"({"created_at":"x"})", R"({"delivery_note_number":true})",
    };
    for (const char* f : failing)
        EXPECT_THROW(ApiDeliveryNote::fromJson(j(f)), ReplyShapeError) << f;
}

TEST(SalesEnvelopes, SalesList)
{
    auto r = SalesListResponse::fromJson(j(R"({"sales":[{"id":"a"},{"id":"b"}],"page":1,"page_size":50,"total":120})"));
    EXPECT_EQ(r.sales.size(), 2u);
    EXPECT_EQ(r.total, 120);
    EXPECT_EQ(r.pageSize, 50);
    // The total isn't derived from the rows: two sales without a total give 0. The page size falls
    // back to 20.
    auto bare = SalesListResponse::fromJson(j(R"({"sales":[{},{}]})"));
    EXPECT_EQ(bare.total, 0);
    EXPECT_EQ(bare.pageSize, 20);

    // Built directly for the offline list.
    std::vector<ApiSale> cached(3);
    // This braced form must keep compiling, so a member added to the response needs care with its
    // position and default.
    SalesListResponse offline{cached, 3, 3};
    EXPECT_EQ(offline.sales.size(), 3u);
    EXPECT_EQ(offline.pageSize, 3);
}

TEST(SalesEnvelopes, NestedPaging)
{
    // A null credit_notes sends the reader to sales, whose rows are then read as credit notes,
    // which is why numeric ids pass. Without pagination, count is the number of rows, here 2, and
    // per is 20.
    auto credit = CreditNotesListResponse::fromJson(j(R"({"credit_notes":null,"sales":[{"id":1},{"id":2}]})"));
    EXPECT_EQ(credit.creditNotes.size(), 2u);
    EXPECT_EQ(credit.count, 2);
    EXPECT_EQ(credit.per, 20);
    // When credit_notes holds a list, sales is ignored, so one note comes back and not two. The
    // sent count of 40 wins over the number of rows.
    auto creditFirst = CreditNotesListResponse::fromJson(
        j(R"({"credit_notes":[{"id":1}],"sales":[{},{}],"pagination":{"count":40,"per":25,"page":2}})"));
    EXPECT_EQ(creditFirst.creditNotes.size(), 1u);
    EXPECT_EQ(creditFirst.count, 40);
    EXPECT_EQ(creditFirst.per, 25);

    auto delivery = DeliveryNotesListResponse::fromJson(j(R"({"delivery_notes":[{},{},{}]})"));
    EXPECT_EQ(delivery.count, 3);
    EXPECT_EQ(delivery.per, 20);

    struct Case {
        std::int64_t count, per, pages;
    };
    // Pages are count divided by per, rounded up and held between 1 and 9999: 41 by 20 gives 3, 40
    // by 20 gives 2, and 0 still gives 1. A per of zero or less gives 1, and the largest 64-bit
    // count must reach the cap without overflowing.
    const Case cases[] = {
        {41, 20, 3}, {40, 20, 2}, {1, 20, 1}, {0, 20, 1}, {5, 0, 1}, {5, -3, 1}, {-5, 20, 1},
        {20, 1, 20}, {9999, 1, 9999}, {10000, 1, 9999}, {std::numeric_limits<std::int64_t>::max(), 1, 9999},
    };
    for (const auto& c : cases) {
        // The list is left empty, which shows that the page number comes from count and per and
        // not from the rows.
        QuotationsListResponse q{{}, c.count, c.per};
        EXPECT_EQ(q.totalPages(), c.pages) << c.count << "/" << c.per;
    }
    auto quotations = QuotationsListResponse::fromJson(j(R"({"quotations":[{}],"pagination":{"count":41,"per":20}})"));
    EXPECT_EQ(quotations.totalPages(), 3);
    // No rows and no pagination make the count 0, which is still one page.
    EXPECT_EQ(QuotationsListResponse::fromJson(j(R"({"quotations":[]})")).totalPages(), 1);
}

// One bad row spoils the list: in the first case a valid sale comes before the one with a text
// total, and the read still throws. The deepest fault sits in the tax of an item, inside the
// invoice of a delivery note.
TEST(SalesEnvelopes, WrongTypeAnywhereFailsTheReply)
{
    using Reader = std::function<void(const Json&)>;
    // The table rows hold pointers to these readers, so they have to be declared before it and
    // stay alive through the loop.
    const Reader sales = [](const Json& v) { SalesListResponse::fromJson(v); };
    const Reader credit = [](const Json& v) { CreditNotesListResponse::fromJson(v); };
    const Reader quotes = [](const Json& v) { QuotationsListResponse::fromJson(v); };
    const Reader delivery = [](const Json& v) { DeliveryNotesListResponse::fromJson(v); };
    struct Case {
        const Reader* read;
        const char* json;
    };
    // An object under credit_notes throws even with a valid sales list beside it; the fallback
    // covers null or a missing key, not a wrong type. page, count and per are checked inside
    // pagination as well.
    const Case cases[] = {
        {&sales, R"({"sales":[{"id":"a"},{"total":"9"}]})"},
        {&sales, R"({"sales":[],"page":"1"})"},
        {&sales, R"({"sales":["a"]})"},
        {&sales, R"({"sales":[],"total":1e30})"},
        {&credit, R"({"credit_notes":{},"sales":[]})"},
        {&credit, R"({"credit_notes":[],"pagination":{"page":"2"}})"},
        {&credit, R"({"sales":[{"created_at":"x"}]})"},
        {&quotes, R"({"quotations":[null]})"},
        {&quotes, R"({"quotations":[],"pagination":{"count":"4"}})"},
        {&quotes, R"({"quotations":[],"pagination":"p"})"},
        {&delivery, R"({"delivery_notes":[{"invoice":{"items":[{"tax":"1"}]}}]})"},
        {&delivery, R"({"delivery_notes":[],"pagination":{"per":true}})"},
    };
    for (const auto& c : cases)
        EXPECT_THROW((*c.read)(j(c.json)), ReplyShapeError) << c.json;
}

// Credit notes without widgets: the eTIMS block, the payment summary, the edit body, the
// invoice picker's filter, credit lines from an invoice, the creation checks and body, and the
// confirmation.
#include "screens/sales/credit_note_rules.h"

#include "core/formatting.h"

#include <gtest/gtest.h>

using namespace orv;
using namespace orv::sales;

namespace {

// Starts from a plain completed note and lets extra add or replace keys. Going through fromJson
// means the tests also cover how absent, null or oddly typed fields are read.
ApiCreditNote note(const Json& extra = Json::object())
{
    Json j{{"id", "cn_1"}, {"sale_number", 7}, {"subtotal", 100.0}, {"total", 100.0}, {"status", "COMPLETED"}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        j[it.key()] = it.value();
    return ApiCreditNote::fromJson(j);
}

// A null customer leaves the optional unset, which the rules treat as a walk-in sale. Number 1012
// gives the ids sal_1012 and cus_1012.
ApiSale sale(std::int64_t number, const char* customer)
{
    ApiSale s;
    s.id = QStringLiteral("sal_") + QString::number(number);
    s.saleNumber = number;
    if (customer) {
        ApiCustomer c;
        c.id = QStringLiteral("cus_") + QString::number(number);
        c.name = QString::fromUtf8(customer);
        s.customer = c;
    }
    return s;
}

// A null name leaves the product name unset, so a credit line made from the item has to show the
// product id.
ApiSaleItem item(const char* product, const char* name, double qty, double price, double discount, double tax)
{
    ApiSaleItem i;
    i.productId = QString::fromLatin1(product);
    if (name)
        i.productName = QString::fromUtf8(name);
    i.quantity = qty;
    i.unitPrice = price;
    i.discount = discount;
    i.tax = tax;
    return i;
}

} // namespace

// An unset result means no verified block at all, while an empty string means the block is shown
// without a code. The two must stay distinct, so the cases compare optionals and not plain
// strings.
TEST(CreditNoteDetail, TheEtimsBlockNeedsCode000AndALink)
{
    struct Case {
        const char* name;
        Json extra;
        std::optional<QString> link;
    };
    const Case cases[] = {
        {"000 with a link", Json{{"etims_result_code", "000"}, {"etims_verification_url", "https://etims.example/r?1"}},
         QStringLiteral("https://etims.example/r?1")},
        {"another code", Json{{"etims_result_code", "001"}, {"etims_verification_url", "https://etims.example/r?1"}},
         std::nullopt},
        {"a number 0 is no 000", Json{{"etims_result_code", 0}, {"etims_verification_url", "https://etims.example/r"}},
         std::nullopt},
        {"no link", Json{{"etims_result_code", "000"}}, std::nullopt},
        {"an empty link: verified, an empty box", Json{{"etims_result_code", "000"}, {"etims_verification_url", ""}},
         QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(etimsLink(note(c.extra)), c.link);
    }
}

TEST(CreditNoteDetail, ThePaymentSummaryHidesWhatIsZeroOrAbsent)
{
    // Joining the labels checks which rows are present and in what order with one comparison.
    const auto labels = [](const std::vector<TotalsRow>& rows) {
        QStringList out;
        for (const TotalsRow& r : rows)
            out << r.label;
        return out.join(QLatin1Char(','));
    };
    EXPECT_EQ(labels(creditNotePaymentRows(note())), QStringLiteral("Subtotal,Total"));
    // The change is present here but zero, so it gets no row, just like a field that is absent.
    const auto full = creditNotePaymentRows(
        note(Json{{"tax", 16.0}, {"discount", 5.0}, {"amount_tendered", 95.0}, {"change_given", 0.0}}));
    EXPECT_EQ(labels(full), QStringLiteral("Subtotal,Tax (VAT),Discount,Total,Amount Tendered"));
    // Row 2 is the discount, after the subtotal and the tax. The note stores 5 as a positive
    // amount, and the minus sign is added for display.
    EXPECT_EQ(full[2].value, QStringLiteral("- ") + format::money(5));
    EXPECT_EQ(full[2].valueColor, kDeleteRed);
    EXPECT_EQ(labels(creditNotePaymentRows(note(Json{{"amount_tendered", 120.0}, {"change_given", 20.0}}))),
              QStringLiteral("Subtotal,Total,Amount Tendered,Change"));
}

// The lower-case status goes out unchanged, so saving the notes can't alter a status the user
// never touched. Notes made of spaces are sent as an empty string, which keeps the key in the
// body.
TEST(CreditNoteEdit, SendsTheStatusAsItIsAndTheNotesTrimmed)
{
    EXPECT_EQ(dumpCompact(creditNoteEditBody(QStringLiteral("pending"), QStringLiteral("  Damaged goods \n"))),
              R"({"status":"pending","notes":"Damaged goods"})");
    EXPECT_EQ(dumpCompact(creditNoteEditBody(QStringLiteral("CANCELLED"), QStringLiteral("   "))),
              R"({"status":"CANCELLED","notes":""})");
    EXPECT_EQ(creditNoteDeleteSentence(note()),
              QStringLiteral("Are you sure you want to delete Credit Note #7? This cannot be undone."));
}

// Matching rows keep the order of the sales given. A sale without a customer is found by its
// walk-in label, so "walk" gives 1201 before 990, and "#12" finds nothing as the number is matched
// without a hash.
TEST(CreditNotePicker, FiltersByNumberOrCustomerInAnyCase)
{
    const std::vector<ApiSale> sales{sale(1012, "Grace Wanjiku"), sale(1201, nullptr), sale(990, "Walker Stores"),
                                     sale(1300, "Otieno Hardware")};
    const auto numbers = [&](const char* query) {
        QStringList out;
        for (const ApiSale& s : pickerRows(sales, QString::fromUtf8(query)))
            out << QString::number(s.saleNumber);
        return out.join(QLatin1Char(','));
    };
    EXPECT_EQ(numbers(""), QStringLiteral("1012,1201,990,1300"));
    EXPECT_EQ(numbers("walk"), QStringLiteral("1201,990"));
    EXPECT_EQ(numbers("WALK"), QStringLiteral("1201,990"));
    EXPECT_EQ(numbers("12"), QStringLiteral("1012,1201"));
    EXPECT_EQ(numbers("#12"), QString());
}

// The unit tax is the item's tax divided by its quantity, 64 / 4 = 16. A quantity of 0 has to give
// 0 and not a division by zero, even though that item states 10 of tax.
TEST(CreditNoteLines, TakeTheTaxPerUnitFromTheInvoice)
{
    struct Case {
        const char* name;
        ApiSaleItem item;
        const char* qty;
        const char* price;
        const char* discount;
        double unitTax;
        const char* label;
    };
    const Case cases[] = {
        {"4 for 64 tax: 16 a unit", item("p1", "Milk", 4, 100, 0, 64), "4", "100.00", "0.00", 16, "Milk"},
        {"quantity 0: no unit tax", item("p2", "Bread", 0, 55, 0, 10), "0", "55.00", "0.00", 0, "Bread"},
        {"2.5 reads 2.50", item("p3", nullptr, 2.5, 80, 5, 0), "2.50", "80.00", "5.00", 0, "p3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CreditLine l = creditLineFrom(c.item);
        EXPECT_EQ(l.qtyText, QString::fromLatin1(c.qty));
        EXPECT_EQ(l.priceText, QString::fromLatin1(c.price));
        EXPECT_EQ(l.discountText, QString::fromLatin1(c.discount));
        EXPECT_DOUBLE_EQ(l.unitTax, c.unitTax);
        EXPECT_EQ(l.name, QString::fromLatin1(c.label));
    }
    // Edits change the texts, and the amounts are worked out from them: quantity 1 at 16 a unit
    // gives 16 of tax. A cleared quantity counts as 1.
    CreditLine lowered = creditLineFrom(item("p1", "Milk", 4, 100, 0, 64));
    lowered.qtyText = QStringLiteral("1");
    EXPECT_DOUBLE_EQ(lowered.itemTax(), 16);
    lowered.qtyText.clear();
    EXPECT_DOUBLE_EQ(lowered.qty(), 1);
    // A discount above the price is not cut off at zero: 1 × 100 - 150 gives -50.
    lowered.discountText = QStringLiteral("150");
    EXPECT_DOUBLE_EQ(lowered.lineTotal(), -50);
}

// Each step mends just the refusal seen before it, so the next constant shows which check follows.
// The sale starts without a customer to prove that this check comes last, after the items and the
// payment method.
TEST(CreditNoteCreation, ChecksRunInOrder)
{
    CreditNoteDraft f;
    EXPECT_EQ(creditNoteCreateRefusal(f), kNoInvoice);
    f.sale = sale(1012, nullptr);
    EXPECT_EQ(creditNoteCreateRefusal(f), kCreditNoteNoItems);
    f.lines.push_back(creditLineFrom(item("p1", "Milk", 4, 100, 0, 64)));
    EXPECT_EQ(creditNoteCreateRefusal(f), kNoPaymentMethod);
    f.paymentMethodId = QStringLiteral("pm_cash");
    EXPECT_EQ(creditNoteCreateRefusal(f), kCreditNoteNoCustomer);
    f.sale = sale(1012, "Grace Wanjiku");
    EXPECT_EQ(creditNoteCreateRefusal(f), std::nullopt);
}

// With the first quantity lowered from 4 to 2, the subtotal is 2 × 100 + 55 = 255 and the total
// 255 - 10 = 245. The tax, 2 × 16 = 32, is sent in its own field and added to neither.
TEST(CreditNoteCreation, TheBodyLeavesTheTaxOutOfTheTotal)
{
    CreditNoteDraft f;
    f.sale = sale(1012, "Grace Wanjiku");
    f.lines.push_back(creditLineFrom(item("p1", "Milk", 4, 100, 10, 64)));
    f.lines.push_back(creditLineFrom(item("p2", "Bread", 1, 55, 0, 0)));
    f.lines[0].qtyText = QStringLiteral("2");
    f.paymentMethodId = QStringLiteral("pm_cash");
    f.status = QStringLiteral("PENDING");
    f.notes = QStringLiteral("  Returned  ");
    EXPECT_EQ(dumpCompact(creditNoteCreateBody(f)),
              R"({"original_sale_id":"sal_1012","customer_id":"cus_1012","subtotal":255.0,"tax":32.0,)"
              R"("discount":10.0,"total":245.0,"payment_method_id":"pm_cash","amount_tendered":245.0,)"
              R"("change_given":0.0,"status":"PENDING","notes":"Returned","items":[{"product_id":"p1",)"
              R"("quantity":2.0,"unit_price":100.0,"discount":10.0,"tax":32.0,"total":190.0},)"
              R"({"product_id":"p2","quantity":1.0,"unit_price":55.0,"discount":0.0,"tax":0.0,"total":55.0}]})");
    EXPECT_EQ(creditNoteNotesFor(*f.sale), QStringLiteral("Credit note for invoice #1012 \u2014 Grace Wanjiku"));
    EXPECT_EQ(creditNoteNotesFor(sale(5, nullptr)), QStringLiteral("Credit note for invoice #5 \u2014 Walk-in Customer"));
}

// A null number counts as missing, so the id is named instead. An id that came as a number, such
// as 31, is still printed, and a reply with neither gives a sentence without a hash.
TEST(CreditNoteCreation, TheConfirmationNamesTheNumberElseTheId)
{
    EXPECT_EQ(createdText(Json{{"sale_number", 57}, {"id", "cn_9"}}),
              QStringLiteral("Credit note #57 created successfully!"));
    EXPECT_EQ(createdText(Json{{"sale_number", nullptr}, {"id", "cn_9"}}),
              QStringLiteral("Credit note #cn_9 created successfully!"));
    EXPECT_EQ(createdText(Json{{"id", 31}}), QStringLiteral("Credit note #31 created successfully!"));
    EXPECT_EQ(createdText(Json::object()), QStringLiteral("Credit note created successfully!"));
}

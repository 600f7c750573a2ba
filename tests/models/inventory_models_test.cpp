/*
 * Checks how stock movements, adjustments, suppliers and purchases are read from JSON, alone and
 * inside paged replies. The records differ in strictness: a movement takes nearly everything as
 * text, while the others refuse wrong types, including in some keys they do not keep. Envelopes
 * add a count and page size with fallbacks, and one bad record fails the entire reply. FixedClock
 * pins the current time where a missing stamp is filled in from the clock.
 */
#include "models/inventory_models.h"

#include "core/clock.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace orv;

namespace {

Json j(const std::string& text) { return Json::parse(text); }

// Fixes "now" for the duration of a test.
class FixedClock {
public:
    // micros is captured by value because the source outlives this constructor call.
    explicit FixedClock(std::int64_t micros) { clock::setSource([micros] { return micros; }); }
    // The destructor runs on each way out of the test, a failed ASSERT included. It drops the
    // source and does not bring back an earlier one, so keep only one FixedClock alive at a time.
    ~FixedClock() { clock::setSource(nullptr); }
};

constexpr std::int64_t kNow = 1767225600000000; // 2026-01-01T00:00:00Z

} // namespace

TEST(ApiStockMovement, TakesEveryValueAsText)
{
    auto m = ApiStockMovement::fromJson(j(R"({"product_name":"Sugar 1kg","from_etims_branch_id":7,
        "to_etims_branch_id":"b2","from_bhf_id":true,"to_bhf_id":1.5,"quantity":2.5,"created_at":5,
        "id":{"x":1},"product_id":[1],"notes":false})"));
    // Numbers and booleans become text, and created_at stays the text "5" without being read as a
    // date. quantity is the exception: it is an integer, and 2.5 is cut to 2. id, product_id and
    // notes are not kept and may hold any shape.
    EXPECT_EQ(m, (ApiStockMovement{"Sugar 1kg", "7", "b2", "true", "1.5", 2, QStringLiteral("5")}));

    auto empty = ApiStockMovement::fromJson(j("{}"));
    EXPECT_EQ(empty, ApiStockMovement{});
    // A movement without a stamp stays without one; the clock is not consulted, unlike for an
    // adjustment.
    EXPECT_FALSE(empty.createdAt.has_value());
    EXPECT_EQ(ApiStockMovement::fromJson(j(R"({"created_at":"2026-01-02T10:00:00Z"})")).createdAt,
              QStringLiteral("2026-01-02T10:00:00Z"));
}

TEST(ApiStockMovement, FailsOnlyThroughQuantity)
{
    // The last two values do not fit a signed 64-bit integer: 18446744073709551615 is 2^64 - 1,
    // about twice the largest value. They are refused and not wrapped or clamped.
    for (const char* bad : {R"({"quantity":"3"})", R"({"quantity":true})", R"({"quantity":1e300})",
                            R"({"quantity":18446744073709551615})"})
        EXPECT_THROW(ApiStockMovement::fromJson(j(bad)), ReplyShapeError) << bad;
    EXPECT_EQ(ApiStockMovement::fromJson(j(R"({"quantity":-2.9})")).quantity, -2);
}

TEST(ApiStockAdjustment, ReadsProductTypeAndStamp)
{
    // Must be in place before the bare adjustment is read, since its missing created_at is filled
    // from the clock.
    FixedClock fixed(kNow);
    auto a = ApiStockAdjustment::fromJson(j(R"({"id":"a1","product_id":"p1","product":{"name":"Tea","sku":"T-1"},
        "type":"REMOVAL","quantity":2.5,"reason":"Damaged","notes":"box torn","created_at":"2026-02-03T08:30:00Z"})"));
    // The nested product is flattened into name and SKU. quantity keeps its fraction, 2.5, where a
    // movement would cut it to 2. id and product_id are not in the record, but WrongTypesFail
    // shows that they must be text.
    EXPECT_EQ(a, (ApiStockAdjustment{"Tea", "T-1", "REMOVAL", 2.5, "Damaged", "box torn",
                                     DateTime(2026, 2, 3, 8, 30, 0, 0, true)}));

    auto bare = ApiStockAdjustment::fromJson(j("{}"));
    EXPECT_FALSE(bare.productName.has_value());
    EXPECT_FALSE(bare.productSku.has_value());
    EXPECT_EQ(bare.type, QStringLiteral("ADDITION"));
    EXPECT_EQ(bare.quantity, 0);
    EXPECT_FALSE(bare.reason.has_value());
    EXPECT_FALSE(bare.notes.has_value());
    // The stamp equals the pinned time exactly and is marked as local, while a stamp sent with Z
    // is marked as UTC.
    EXPECT_EQ(bare.createdAt.toMicrosSinceEpoch(), kNow);
    EXPECT_FALSE(bare.createdAt.isUtc());

    auto nameOnly = ApiStockAdjustment::fromJson(j(R"({"product":{"name":"Tea"}})"));
    EXPECT_EQ(nameOnly.productName, QStringLiteral("Tea"));
    // Name and SKU are independent: a product object lacking one of them still supplies the other.
    EXPECT_FALSE(nameOnly.productSku.has_value());
}

TEST(ApiSupplier, ReadsFieldsAndValidatesCreatedAt)
{
    auto s = ApiSupplier::fromJson(j(R"({"id":"s1","name":"Mombasa Traders","pin_number":"P0512","email":"m@t.ke",
        "phone_number":"0722","notes":"net 30","created_at":"2025-12-01T09:00:00Z"})"));
    // created_at has no member in the record, yet it is validated when present: a malformed date
    // fails the supplier read. Null counts as absent and passes.
    EXPECT_EQ(s, (ApiSupplier{"s1", "Mombasa Traders", "P0512", "m@t.ke", "0722", "net 30"}));
    EXPECT_EQ(ApiSupplier::fromJson(j("{}")), ApiSupplier{});
    EXPECT_EQ(ApiSupplier::fromJson(j(R"({"created_at":null})")), ApiSupplier{});
}

TEST(ApiPurchase, ReadsNestedNamesDatesAndLines)
{
    auto p = ApiPurchase::fromJson(j(R"({"id":"pu1","vendor_id":"s1","vendor":{"name":"Mombasa Traders"},
        "payment_method_id":"pm1","payment_method":{"name":"M-Pesa"},"supplier_invoice_number":1042.0,
        "supplier_sdc_id":"SDC9","purchase_date":"2026-01-05","received_date":"2026-01-06T12:00:00+03:00",
        "total_amount":1500.5,"status":"received","tax":20,"created_at":"2026-01-05T08:00:00Z",
        "items":[{"id":"i1","purchase_id":"pu1","product_id":"p1","product":{"name":"Tea","sku":"T-1"},
                  "quantity":3,"cost_price":100,"discount":5,"tax":16,"total_cost":311}]})"));
    EXPECT_EQ(p.id, QStringLiteral("pu1"));
    EXPECT_EQ(p.vendorId, QStringLiteral("s1"));
    EXPECT_EQ(p.vendorName, QStringLiteral("Mombasa Traders"));
    EXPECT_EQ(p.paymentMethodId, QStringLiteral("pm1"));
    EXPECT_EQ(p.paymentMethodName, QStringLiteral("M-Pesa"));
    // 1042.0 is accepted for the integer invoice number; text such as "INV-1" is refused in
    // WrongTypesFail.
    EXPECT_EQ(p.supplierInvoiceNumber, 1042);
    EXPECT_EQ(p.supplierSdcId, QStringLiteral("SDC9"));
    // A date without a time becomes midnight local time, not UTC, hence the false at the end.
    EXPECT_EQ(p.purchaseDate, DateTime(2026, 1, 5, 0, 0, 0, 0, false));
    // A stamp with an offset is converted to UTC: 12:00 at +03:00 is 09:00.
    EXPECT_EQ(p.receivedDate, DateTime(2026, 1, 6, 9, 0, 0, 0, true));
    EXPECT_EQ(p.totalAmount, 1500.5);
    EXPECT_EQ(p.status, QStringLiteral("received"));
    ASSERT_EQ(p.items.size(), 1u);
    // The values are product id, quantity, cost price, discount, tax and total cost. The line's
    // own id, purchase_id and the nested product are not kept.
    EXPECT_EQ(p.items[0], (ApiPurchaseItem{"p1", 3, 100, 5, 16, 311}));
}

TEST(ApiPurchase, DefaultsAndAbsentNestedObjects)
{
    auto p = ApiPurchase::fromJson(j(R"({"vendor_id":"s1","payment_method_id":"pm1"})"));
    EXPECT_EQ(p.id, QString());
    // The ids stand on their own; names come only from the nested vendor and payment_method
    // objects.
    EXPECT_EQ(p.vendorId, QStringLiteral("s1"));
    EXPECT_FALSE(p.vendorName.has_value()); // no vendor object, no name
    EXPECT_FALSE(p.paymentMethodName.has_value());
    EXPECT_EQ(p.supplierInvoiceNumber, 0);
    EXPECT_FALSE(p.purchaseDate.has_value());
    EXPECT_FALSE(p.receivedDate.has_value());
    EXPECT_EQ(p.totalAmount, 0);
    EXPECT_EQ(p.status, QStringLiteral("ordered"));
    EXPECT_TRUE(p.items.empty());

    // A malformed purchase or receipt date reads as absent.
    auto malformed = ApiPurchase::fromJson(j(R"({"purchase_date":"soon","received_date":"2026-13-01"})"));
    EXPECT_FALSE(malformed.purchaseDate.has_value());
    EXPECT_FALSE(malformed.receivedDate.has_value());

    EXPECT_EQ(ApiPurchaseItem::fromJson(j("{}")), ApiPurchaseItem{});
}

TEST(InventoryRecords, WrongTypesFail)
{
    struct Case {
        const char* what;
        // The readers return different record types, so each is wrapped in a function that
        // discards the result and leaves only the exception to observe.
        std::function<void(const Json&)> read;
        const char* json;
    };
    auto adjustment = [](const Json& v) { ApiStockAdjustment::fromJson(v); };
    auto supplier = [](const Json& v) { ApiSupplier::fromJson(v); };
    auto purchase = [](const Json& v) { ApiPurchase::fromJson(v); };
    auto item = [](const Json& v) { ApiPurchaseItem::fromJson(v); };
    // Several of these keys, such as an adjustment's id or a line's nested SKU, never appear in
    // the record, so dropping their checks as unused would fail here. A bad line inside items
    // fails the purchase that holds it.
    const Case cases[] = {
        {"adjustment product not object", adjustment, R"({"product":"Tea"})"},
        {"adjustment product name number", adjustment, R"({"product":{"name":5}})"},
        {"adjustment type number", adjustment, R"({"type":1})"},
        {"adjustment quantity text", adjustment, R"({"quantity":"2"})"},
        {"adjustment reason number", adjustment, R"({"reason":1})"},
        {"adjustment malformed created_at", adjustment, R"({"created_at":"yesterday"})"},
        {"adjustment created_at number", adjustment, R"({"created_at":5})"},
        {"adjustment id number", adjustment, R"({"id":5})"},
        {"adjustment product_id number", adjustment, R"({"product_id":5})"},
        {"supplier name number", supplier, R"({"name":5})"},
        {"supplier pin bool", supplier, R"({"pin_number":true})"},
        {"supplier malformed created_at", supplier, R"({"created_at":"not a date"})"},
        {"supplier created_at number", supplier, R"({"created_at":20260101})"},
        {"purchase invoice number as text", purchase, R"({"supplier_invoice_number":"INV-1"})"},
        {"purchase vendor not object", purchase, R"({"vendor":"Mombasa"})"},
        {"purchase vendor name number", purchase, R"({"vendor":{"name":1}})"},
        {"purchase payment method not object", purchase, R"({"payment_method":[]})"},
        {"purchase date number", purchase, R"({"purchase_date":20260105})"},
        {"purchase status number", purchase, R"({"status":1})"},
        {"purchase tax text", purchase, R"({"tax":"16"})"},
        {"purchase malformed created_at", purchase, R"({"created_at":"later"})"},
        {"purchase items not array", purchase, R"({"items":{}})"},
        {"purchase items null element", purchase, R"({"items":[null]})"},
        {"purchase line fails", purchase, R"({"items":[{"quantity":"3"}]})"},
        {"item product not object", item, R"({"product":"Tea"})"},
        {"item product sku number", item, R"({"product":{"sku":9}})"},
        {"item id number", item, R"({"id":1})"},
        {"item cost text", item, R"({"cost_price":"100"})"},
        {"not an object", purchase, R"([])"},
    };
    for (const auto& c : cases)
        EXPECT_THROW(c.read(j(c.json)), ReplyShapeError) << c.what;
}

TEST(InventoryEnvelopes, PagingDefaultsAndValues)
{
    const auto movements = ApiStockMovementsResponse::fromJson(j(R"({"stock_movements":[{},{}]})"));
    EXPECT_EQ(movements.stockMovements.size(), 2u);
    // Without pagination, count is the number of items received, not 0.
    EXPECT_EQ(movements.count, 2);
    EXPECT_EQ(movements.per, 10);

    const auto suppliers = ApiSuppliersResponse::fromJson(j(R"({"suppliers":[{}]})"));
    EXPECT_EQ(suppliers.count, 1);
    EXPECT_EQ(suppliers.per, 10);

    const auto purchases = ApiPurchasesResponse::fromJson(j(R"({"purchases":[],"pagination":null})"));
    EXPECT_EQ(purchases.count, 0);
    EXPECT_EQ(purchases.per, 10);

    const auto adjustments = ApiStockAdjustmentsResponse::fromJson(j(R"({"adjustments":[{}]})"));
    EXPECT_EQ(adjustments.count, 1);
    // Adjustments fall back to a page size of 20; the other three envelopes use 10.
    EXPECT_EQ(adjustments.per, 20);

    // Values that are sent override the fallbacks: count is 41 with a single supplier in the list,
    // and 20.0 is accepted as an integer page size.
    const auto paged = ApiSuppliersResponse::fromJson(
        j(R"({"suppliers":[{"id":"s1"}],"pagination":{"count":41,"page":3,"per":20.0}})"));
    EXPECT_EQ(paged.suppliers[0].id, QStringLiteral("s1"));
    EXPECT_EQ(paged.count, 41);
    EXPECT_EQ(paged.per, 20);

    EXPECT_TRUE(ApiPurchasesResponse::fromJson(j("{}")).purchases.empty());
}

TEST(InventoryEnvelopes, WrongTypesFailTheWholeReply)
{
    struct Case {
        const char* what;
        std::function<void(const Json&)> read;
        const char* json;
    };
    auto movements = [](const Json& v) { ApiStockMovementsResponse::fromJson(v); };
    auto suppliers = [](const Json& v) { ApiSuppliersResponse::fromJson(v); };
    auto purchases = [](const Json& v) { ApiPurchasesResponse::fromJson(v); };
    auto adjustments = [](const Json& v) { ApiStockAdjustmentsResponse::fromJson(v); };
    // A single unreadable record is not skipped: "INV-1" in the second purchase loses the first
    // one as well. page is checked although no test reads it back, and a count of 1e30 is refused
    // because it does not fit in 64 bits.
    const Case cases[] = {
        {"page as text", movements, R"({"stock_movements":[],"pagination":{"page":"1"}})"},
        {"count as text", suppliers, R"({"suppliers":[],"pagination":{"count":"4"}})"},
        {"per as bool", purchases, R"({"purchases":[],"pagination":{"per":true}})"},
        {"pagination not object", adjustments, R"({"adjustments":[],"pagination":[1]})"},
        {"items not array", suppliers, R"({"suppliers":{"id":"s1"}})"},
        {"string element", movements, R"({"stock_movements":["x"]})"},
        {"null element", adjustments, R"({"adjustments":[{},null]})"},
        {"one bad record", purchases,
         R"({"purchases":[{"id":"a"},{"id":"b","supplier_invoice_number":"INV-1"}]})"},
        {"count beyond 64 bits", suppliers, R"({"suppliers":[],"pagination":{"count":1e30}})"},
    };
    for (const auto& c : cases)
        EXPECT_THROW(c.read(j(c.json)), ReplyShapeError) << c.what;
}

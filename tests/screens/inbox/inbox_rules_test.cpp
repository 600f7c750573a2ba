// The inbox's formatters: the tile's time against a fixed now in a zone away from UTC, the
// stamp, labels of keys and topics, the data card's title and rows read from raw reply text.
#include "screens/inbox/inbox_rules.h"

#include "core/formatting.h"

#include <gtest/gtest.h>

#include <QLocale>

#include <ctime>

using namespace orv;
using namespace orv::inbox;

namespace {

// Set during static initialization, before a test can run, so the C library's zone is already
// Tokyo when a formatter is first called. Tokyo is nine hours ahead of UTC: code that converted to
// local time would turn 12:00 PM into 9:00 PM, and the expected texts below would catch it.
const bool kZoneSet = [] {
    qputenv("TZ", "Asia/Tokyo");
    tzset();
    return true;
}();

// Times are passed as microseconds since the epoch, so the cases' seconds are multiplied by this
// before they are added.
constexpr std::int64_t kSecond = 1'000'000;

// The parse result is dereferenced unchecked, so pass only literals that parse.
DateTime at(const char* iso) { return *DateTime::parse(iso); }

TEST(InboxRulesTest, TileTimeByElapsedTime)
{
    const DateTime created = at("2026-03-10T12:00:00Z"); // a Tuesday
    const std::int64_t t = created.toMicrosSinceEpoch();
    struct Case {
        std::int64_t elapsedSeconds;
        const char* shown;
    };
    // The rows sit on both sides of each change of form: minutes up to 59, the clock time from 61
    // minutes to 23:59 hours, the weekday below seven days and the date from exactly seven. The
    // weekday is the message's own: three days after a Tuesday is a Friday, yet "Tue" is expected.
    const Case cases[] = {
        {30, "Just now"},
        {-3600, "Just now"}, // stamped in the future
        {59 * 60, "59m ago"},
        {61 * 60, "12:00 PM"},
        {23 * 3600 + 59 * 60, "12:00 PM"},
        {3 * 86400, "Tue"},
        {6 * 86400 + 23 * 3600, "Tue"},
        {7 * 86400, "Mar 10"},
        {8 * 86400, "Mar 10"},
    };
    // English whatever the locale.
    const QLocale before;
    // The default locale is shared by the whole process, so it is put back below. The checks in
    // between use EXPECT, which does not return early, so a mismatch still reaches the restore.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    for (const Case& c : cases)
        EXPECT_EQ(tileTime(created, t + c.elapsedSeconds * kSecond), QString::fromUtf8(c.shown)) << c.elapsedSeconds;
    EXPECT_EQ(stamp(created), QStringLiteral("Mar 10, 2026 \u2013 12:00 PM"));
    QLocale::setDefault(before);
    // The fields as written, not converted to Tokyo time.
    const DateTime late = at("2026-03-10T23:05:00Z");
    // Now is 01:05 on the next day, but only two hours have passed, so the clock time is shown.
    // Converted to Tokyo it would read 8:05 AM.
    EXPECT_EQ(tileTime(late, late.toMicrosSinceEpoch() + 2 * 3600 * kSecond), QStringLiteral("11:05 PM"));
    const DateTime midnight = at("2026-03-10T00:07:00Z");
    // Hour 0 must come out as 12 AM, not 0.
    EXPECT_EQ(tileTime(midnight, midnight.toMicrosSinceEpoch() + 3600 * kSecond), QStringLiteral("12:07 AM"));
}

TEST(InboxRulesTest, StampAsParsed)
{
    // In Tokyo this moment is 8:30 AM on April 1, so a conversion would show in the month and day
    // as well as the hour.
    EXPECT_EQ(stamp(at("2025-03-31T23:30:00Z")), QStringLiteral("Mar 31, 2025 \u2013 11:30 PM"));
}

TEST(InboxRulesTest, CamelLabels)
{
    EXPECT_EQ(camel(QStringLiteral("sale_id")), QStringLiteral("Sale Id"));
    EXPECT_EQ(camel(QStringLiteral("due_date")), QStringLiteral("Due Date"));
    // Each underscore becomes one space and empty parts are kept: a leading underscore leaves a
    // leading space, and two in a row leave two spaces.
    EXPECT_EQ(camel(QStringLiteral("_x")), QStringLiteral(" X"));
    EXPECT_EQ(camel(QStringLiteral("a__b")), QStringLiteral("A  B"));
}

TEST(InboxRulesTest, TopicsAndEntityTypes)
{
    EXPECT_EQ(topicStyle(QStringLiteral("LOW_STOCK")),
              (TopicStyle{QStringLiteral("Low Stock"), QColor(0xFE, 0xF2, 0xF2), QColor(0xDC, 0x26, 0x26)}));
    // Without a label of its own a topic keeps its letter case and only swaps underscores for
    // spaces, as the lower-case one below also shows.
    EXPECT_EQ(topicStyle(QStringLiteral("PAYMENT_DUE")),
              (TopicStyle{QStringLiteral("PAYMENT DUE"), QColor(0xE7, 0xF6, 0xEE), QColor(0x12, 0x7A, 0x39)}));
    EXPECT_EQ(topicStyle(QStringLiteral("customer_order")).label, QStringLiteral("customer order"));
    struct Case {
        std::optional<QString> type;
        const char* title;
        EntityBody body;
    };
    // An unlisted type such as INVOICE is its own title, while an absent one gets a fixed title.
    // Both fall back to the generic rows.
    const Case cases[] = {
        {QStringLiteral("ORDER"), "Order Details", EntityBody::Order},
        {QStringLiteral("PRODUCT"), "Product Details", EntityBody::Product},
        {QStringLiteral("ETIMS_NOTICE"), "eTIMS Notice", EntityBody::Generic},
        {std::nullopt, "Additional Data", EntityBody::Generic},
        {QStringLiteral("INVOICE"), "INVOICE", EntityBody::Generic},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(entityCardKind(c.type).title, QString::fromUtf8(c.title));
        EXPECT_EQ(entityCardKind(c.type).body, c.body);
    }
}

TEST(InboxRulesTest, GenericRowsKeepOrderAndNumberForms)
{
    // Eight keys give five rows: the null, the object and the array are left out. The keys are not
    // in alphabetical order, so a sorting JSON type would fail here, and 5 and 5.0 must keep their
    // different forms.
    const Json data = Json::parse(R"({"zeta": 5, "amount": 5.0, "paid": true, "note": "ok", "gone": null,
                                      "nested": {"a": 1}, "list": [1], "due_date": "2026-01-05"})");
    const std::vector<std::pair<QString, QString>> expected{
        {QStringLiteral("Zeta"), QStringLiteral("5")},
        {QStringLiteral("Amount"), QStringLiteral("5.0")},
        {QStringLiteral("Paid"), QStringLiteral("true")},
        {QStringLiteral("Note"), QStringLiteral("ok")},
        {QStringLiteral("Due Date"), QStringLiteral("2026-01-05")},
    };
    EXPECT_EQ(genericRows(data), expected);
}

TEST(InboxRulesTest, OrderFallbacks)
{
    const OrderSummary full = orderSummary(Json::parse(
        R"({"order_number": 1042, "status": "paid", "items": [{"name": "Sugar 2kg", "quantity": 2.9, "subtotal": 460},
            {"name": 7}, "junk"], "total": 2400})"));
    // Three entries give two items: the string "junk" is dropped, while the object with a numeric
    // name stays and takes the defaults. The quantity 2.9 is cut to 2, not rounded to 3.
    EXPECT_EQ(full.number, QStringLiteral("Order #1042"));
    EXPECT_EQ(full.status, QStringLiteral("paid"));
    ASSERT_EQ(full.items.size(), 2u);
    EXPECT_EQ(full.items[0].quantity, QStringLiteral("x2"));
    EXPECT_EQ(full.items[0].subtotal, QStringLiteral("KES 460.00"));
    EXPECT_EQ(full.items[1].name, QString()) << "a name of another type shows as missing";
    EXPECT_EQ(full.items[1].quantity, QStringLiteral("x1"));
    EXPECT_EQ(full.items[1].subtotal, QStringLiteral("KES 0.00"));
    EXPECT_EQ(full.total, QStringLiteral("Total: KES 2,400.00"));

    EXPECT_EQ(orderSummary(Json::parse(R"({"sale_number": "S-77"})")).number, QStringLiteral("Order #S-77"));
    const OrderSummary bare = orderSummary(Json::object());
    EXPECT_EQ(bare.number, QStringLiteral("Order #") + format::kMissing);
    EXPECT_EQ(bare.status, format::kMissing);
    EXPECT_EQ(bare.total, QStringLiteral("Total: KES 0.00"));

    const OrderSummary huge = orderSummary(Json::parse(R"({"items": [{"name": "Bulk", "quantity": 1e30}]})"));
    ASSERT_EQ(huge.items.size(), 1u);
    // 1e30 does not fit a 64-bit integer. These digits are the exact value of the nearest double,
    // so the quantity has to be formatted without passing through such an integer.
    EXPECT_EQ(huge.items[0].quantity, QStringLiteral("x1000000000000000019884624838656"));
}

TEST(InboxRulesTest, ProductFallbacks)
{
    const ProductSummary p = productSummary(Json::parse(R"({"name": "Maize Flour", "sku": "MF-2", "stock": 3.7,
                                                           "min_stock_level": 10})"));
    EXPECT_EQ(p.stock, QStringLiteral("3 units"));
    EXPECT_EQ(p.minStock, std::optional<QString>(QStringLiteral("10 units")));
    const ProductSummary bare = productSummary(Json::parse(R"({"min_stock_level": null})"));
    EXPECT_EQ(bare.name, QString());
    // The fallbacks differ by field: a missing name is empty, a missing sku shows the missing
    // marker, and a missing stock counts as 0.
    EXPECT_EQ(bare.sku, format::kMissing);
    EXPECT_EQ(bare.stock, QStringLiteral("0 units"));
    // A null minimum means there is none to show, unlike the stock, which falls back to "0 units".
    EXPECT_FALSE(bare.minStock.has_value());
}

TEST(InboxRulesTest, SearchFiltersTheLoadedPage)
{
    std::vector<ApiMessage> page(2);
    page[0].subject = QStringLiteral("New Order");
    page[0].sender = QStringLiteral("Shop");
    page[1].subject = QStringLiteral("Low stock");
    page[1].body = QStringLiteral("Sugar is RUNNING out");
    EXPECT_EQ(filtered(page, QString()).size(), 2u);
    ASSERT_EQ(filtered(page, QStringLiteral("running")).size(), 1u);
    EXPECT_EQ(filtered(page, QStringLiteral("running"))[0].subject, QStringLiteral("Low stock"));
    // "New Order" ends right after the word, so the trailing space leaves nothing to match.
    EXPECT_TRUE(filtered(page, QStringLiteral("order ")).empty()) << "not trimmed";
}

} // namespace

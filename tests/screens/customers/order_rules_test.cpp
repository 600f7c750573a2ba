// The orders tab's rules: status labels and colours, the empty texts, and the rows, with dates
// read as the server wrote them whatever the machine's zone.
#include "screens/customers/order_rules.h"

#include "core/formatting.h"

#include <gtest/gtest.h>

#include <ctime>

using namespace orv;
using namespace orv::customers;

namespace {

// Before the test main starts Qt, so a local conversion would show.
const bool kZoneSet = [] {
    qputenv("TZ", "Asia/Tokyo");
    // Makes the C library read the changed TZ; setting the variable alone need not reach its time
    // functions.
    tzset();
    return true;
}();

// A pending order for 1,500.50 with the given keys laid over it. A key in `extra` replaces the
// default or is added, so passing only "created_at" keeps the id, status and amount.
ApiOrgOrder order(const Json& extra)
{
    Json j{{"id", "ord_1"}, {"status", "pending"}, {"total_amount", 1500.5}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        j[it.key()] = it.value();
    return ApiOrgOrder::fromJson(j);
}

// Labels turn underscores into spaces and raise the first letter of each word, and leave the other
// letters alone. A status without a colour of its own, the empty one included, gets the same grey.
TEST(OrderRulesTest, StatusLabelsAndColours)
{
    struct Case {
        const char* status;
        const char* label;
        QColor colour;
    };
    const Case cases[] = {
        {"pending_payment", "Pending Payment", QColor(0x12, 0x7A, 0x39)},
        {"PENDING", "PENDING", QColor(0x6B, 0x76, 0x70)}, // compared case-sensitively
        {"pending", "Pending", QColor(0xCA, 0x8A, 0x04)},
        {"a__b", "A  B", QColor(0x6B, 0x76, 0x70)},
        {"", "", QColor(0x6B, 0x76, 0x70)},
        {"on_hold", "On Hold", QColor(0x6B, 0x76, 0x70)},
        {"cancelled", "Cancelled", QColor(0xE1, 0x1D, 0x48)},
        {"shipped", "Shipped", QColor(0x4F, 0x46, 0xE5)},
    };
    for (const Case& c : cases) {
        const QString status = QString::fromUtf8(c.status);
        EXPECT_EQ(orderStatusLabel(status), QString::fromUtf8(c.label)) << c.status;
        EXPECT_EQ(orderStatusColor(status), c.colour) << c.status;
        const PillLook look = orderStatusLook(status);
        EXPECT_EQ(look.text, c.colour) << c.status;
        // rgb() leaves the alpha out, so this compares the hue alone; the next check covers the
        // alpha.
        EXPECT_EQ(look.background.rgb(), c.colour.rgb()) << c.status;
        // The tolerance is for rounding: in eight bits the nearest to 0.1 is 26/255, about 0.102.
        EXPECT_NEAR(look.background.alphaF(), 0.1, 0.005) << c.status;
        EXPECT_EQ(look.radius, 20);
    }
}

TEST(OrderRulesTest, TheFilterEntriesInOrder)
{
    const auto& choices = orderStatusChoices();
    ASSERT_EQ(choices.size(), 8u);
    // An empty value stands for no filter, which is why its label is "All".
    EXPECT_TRUE(choices.front().value.isEmpty());
    EXPECT_EQ(choices.front().label, QStringLiteral("All"));
    EXPECT_EQ(choices[3].value, QStringLiteral("pending_payment"));
    EXPECT_EQ(choices[3].label, QStringLiteral("Pending Payment"));
    EXPECT_EQ(choices.back().value, QStringLiteral("cancelled"));
}

TEST(OrderRulesTest, EmptyTexts)
{
    EXPECT_EQ(ordersEmptyText({}, {}), QStringLiteral("No orders yet."));
    // A single space already counts as a filter, so the text is judged without trimming.
    EXPECT_EQ(ordersEmptyText(QStringLiteral(" "), {}), QStringLiteral("No orders match the current filter."));
    EXPECT_EQ(ordersEmptyText({}, QStringLiteral("shipped")), QStringLiteral("No orders match the current filter."));
}

TEST(OrderRulesTest, RowsShowDashesForWhatIsMissingAndTheUtcDate)
{
    // 23:30 UTC on 31 March is 08:30 on 1 April in Tokyo, nine hours ahead, so a conversion to
    // local time would change the date shown.
    const DocRow full = orderRow(order(Json{{"customer", {{"name", "Amina Otieno"}}},
                                            {"invoice_number", "INV-0042"},
                                            {"created_at", "2025-03-31T23:30:00Z"}}));
    EXPECT_EQ(full[0].text, QStringLiteral("Amina Otieno"));
    EXPECT_TRUE(full[0].bold);
    EXPECT_EQ(full[1].text, QStringLiteral("INV-0042"));
    EXPECT_EQ(full[1].kind, CellKind::Mono);
    EXPECT_EQ(full[2].text, QStringLiteral("Ksh 1,500.50"));
    EXPECT_EQ(full[3].kind, CellKind::Pill);
    EXPECT_EQ(full[3].look->label, QStringLiteral("Pending"));
    EXPECT_EQ(full[4].text, QStringLiteral("31 Mar 2025")) << "the UTC calendar date, not Tokyo's 1 Apr";

    // Built without order(), which would fill in an amount and a status. A missing amount reads as
    // zero money, while a missing name, invoice number or date becomes a dash.
    const DocRow bare = orderRow(ApiOrgOrder::fromJson(Json{{"id", "ord_2"}, {"status", "x"}}));
    EXPECT_EQ(bare[0].text, format::kMissing);
    EXPECT_EQ(bare[1].text, format::kMissing);
    EXPECT_EQ(bare[2].text, QStringLiteral("Ksh 0.00"));
    EXPECT_EQ(bare[4].text, format::kMissing);

    // A date that cannot be parsed is passed through unchanged.
    const DocRow odd = orderRow(order(Json{{"created_at", "last tuesday"}}));
    EXPECT_EQ(odd[4].text, QStringLiteral("last tuesday")) << "shown as received, never today's date";
}

} // namespace

// The reports' rules without widgets: the period menu, the texts of figures, the shares that
// size the bars and the stock status colours.
#include "screens/reports/report_rules.h"

#include "core/json.h"

#include <gtest/gtest.h>

#include <limits>

namespace orv::reports {
namespace {

// Checks the pure functions behind the reports by value: report structs or tables of cases go in,
// and the returned texts, fractions, colours and table rows are compared with expected ones. The
// first three tests cover single values: the period list, the figure texts and the stock status
// look. The later ones feed whole reports to the line and table builders, which hand out entries
// by index next to a count. Each test builds its own input, so no order between tests matters.
TEST(ReportRulesTest, PeriodsInMenuOrder)
{
    QStringList values, labels;
    for (const PeriodOption& o : periodOptions()) {
        values << o.value;
        labels << o.label;
    }
    EXPECT_EQ(values, (QStringList{"today", "week", "month", "quarter", "year", "all"}));
    EXPECT_EQ(labels, (QStringList{"Today", "This Week", "This Month", "This Quarter", "This Year", "All Time"}));
    // The index is zero-based, so "year" as the fifth option gives 4. Matching is case-sensitive,
    // and a value outside the list gives -1.
    EXPECT_EQ(periodIndex(QStringLiteral("year")), 4);
    EXPECT_EQ(periodIndex(QStringLiteral("Year")), -1);
}

TEST(ReportRulesTest, FigureTexts)
{
    // Separators differ by function: wholeText groups 1234567 as "1,234,567", while
    // transactionsText and rankText leave 1234 ungrouped. shareText takes a fraction, so 0.25
    // becomes "25.0%", but marginText only appends the sign to a text that is already a
    // percentage.
    const struct {
        QString shown;
        const char* expected;
    } cases[] = {
        {amountText(-1234.5), "KES -1,234.50"},
        {amountText(1234.5), "KES 1,234.50"},
        {wholeText(12.6), "13"},
        {wholeText(1234567), "1,234,567"},
        {shareText(0.25), "25.0%"},
        {shareText(1.5), "150.0%"},
        {transactionsText(1234), "1234 transactions"},
        {rankText(3), "#3"},
        {rankText(1234), "#1234"},
        {categoryText(std::nullopt), "\u2014"},
        {categoryText(QStringLiteral("Dairy")), "Dairy"},
        {marginText(QStringLiteral("23.5")), "23.5%"},
        {marginText(QStringLiteral("0")), "0%"},
        {categoryCountsText(1234, 12.6), "1,234 products \u00B7 13 units"},
    };
    // The em dash and the middle dot lie outside ASCII, so the expected bytes are decoded as UTF-8
    // before comparing.
    for (const auto& c : cases)
        EXPECT_EQ(c.shown, QString::fromUtf8(c.expected));
}

TEST(ReportRulesTest, StockStatusMapping)
{
    // Codes match exactly. The lower-case "low_stock" and the unknown "DISCONTINUED" both fall
    // back to the In Stock label and colours.
    const struct {
        const char* status;
        const char* label;
        QColor background;
        QColor text;
    } cases[] = {
        {"OUT_OF_STOCK", "Out of Stock", QColor(0xFE, 0xF2, 0xF2), QColor(0xE1, 0x1D, 0x48)},
        {"LOW_STOCK", "Low Stock", QColor(0xFF, 0xFB, 0xEB), QColor(0xB4, 0x53, 0x09)},
        {"IN_STOCK", "In Stock", QColor(0xE7, 0xF6, 0xEE), QColor(0x15, 0x80, 0x3D)},
        {"low_stock", "In Stock", QColor(0xE7, 0xF6, 0xEE), QColor(0x15, 0x80, 0x3D)},
        {"", "In Stock", QColor(0xE7, 0xF6, 0xEE), QColor(0x15, 0x80, 0x3D)},
        {"DISCONTINUED", "In Stock", QColor(0xE7, 0xF6, 0xEE), QColor(0x15, 0x80, 0x3D)},
    };
    for (const auto& c : cases) {
        const StockStatus s = stockStatus(QString::fromUtf8(c.status));
        EXPECT_EQ(s.label, QString::fromUtf8(c.label)) << c.status;
        EXPECT_EQ(s.background, c.background) << c.status;
        EXPECT_EQ(s.text, c.text) << c.status;
    }
}

TEST(ReportRulesTest, PaymentMethodBarsAreSharesOfTotalSalesClamped)
{
    // The fraction is method divided by total, held within 0 to 1: 2500 of 10000 gives 0.25, 15000
    // of 10000 would be 1.5 and stops at 1.0, and -200 stops at 0. A total of zero or less gives 0
    // for every bar. The amount text keeps the real figure throughout.
    const struct {
        double total;
        double method;
        double fraction;
        const char* amount;
    } cases[] = {
        {0, 500, 0, "KES 500.00"},
        {-10, 500, 0, "KES 500.00"},
        {10000, 2500, 0.25, "KES 2,500.00"},
        {10000, 15000, 1.0, "KES 15,000.00"},
        {10000, -200, 0, "KES -200.00"},
    };
    for (const auto& c : cases) {
        ApiSalesReport r;
        r.totalSales = c.total;
        r.paymentMethods = {{QStringLiteral("Cash"), 1234, c.method}};
        const ShareLines lines = paymentMethodLines(r);
        // Fatal on a mismatch, since line(0) below needs at least one entry.
        ASSERT_EQ(lines.count, 1u);
        const ShareLine first = lines.line(0);
        EXPECT_DOUBLE_EQ(first.fraction, c.fraction) << c.total << " " << c.method;
        EXPECT_EQ(first.amount, QString::fromUtf8(c.amount));
        EXPECT_EQ(first.detail, QStringLiteral("1234 transactions"));
        EXPECT_FALSE(first.detailAfterAmount);
    }
}

TEST(ReportRulesTest, RevenueSharesShowUnclampedPercentagesInTheRepliesKeyOrder)
{
    // Parsed from text rather than filled in by hand, so the order of the keys passes through the
    // parser too. That order is not alphabetical: a sorting map would put Card first and fail the
    // name checks.
    const ApiFinancialReport r = ApiFinancialReport::fromJson(Json::parse(R"({
        "summary": {"total_revenue": 10000},
        "revenue_by_payment_method": {"M-Pesa": 2500, "Cash": 15000, "Card": 0}
    })"));
    const ShareLines made = revenueByMethodLines(r);
    ASSERT_EQ(made.count, 3u);
    const std::vector<ShareLine> lines{made.line(0), made.line(1), made.line(2)};
    EXPECT_EQ(lines[0].name, QStringLiteral("M-Pesa"));
    EXPECT_EQ(lines[1].name, QStringLiteral("Cash"));
    EXPECT_EQ(lines[2].name, QStringLiteral("Card"));
    EXPECT_EQ(lines[0].amount, QStringLiteral("KES 2,500.00"));
    EXPECT_EQ(lines[0].detail, QStringLiteral("25.0%"));
    EXPECT_DOUBLE_EQ(lines[0].fraction, 0.25);
    // Text and bar part ways above 100%: 15000 of 10000 reads "150.0%" while the fraction stays at
    // 1.0.
    EXPECT_EQ(lines[1].detail, QStringLiteral("150.0%"));
    EXPECT_DOUBLE_EQ(lines[1].fraction, 1.0);
    EXPECT_EQ(lines[2].detail, QStringLiteral("0.0%"));
    EXPECT_TRUE(lines[0].detailAfterAmount);

    // The same methods with a zero total: each share becomes 0 instead of the result of a division
    // by zero.
    ApiFinancialReport none = r;
    none.totalRevenue = 0;
    const ShareLines unshared = revenueByMethodLines(none);
    for (std::size_t i = 0; i < unshared.count; ++i) {
        const ShareLine l = unshared.line(i);
        EXPECT_EQ(l.detail, QStringLiteral("0.0%"));
        EXPECT_EQ(l.fraction, 0);
    }
}

TEST(ReportRulesTest, CategoryLinesAndTables)
{
    ApiTopProductsReport top;
    top.totalRevenue = 400;
    // The fields are category, units sold, revenue and product count. Revenue sets the bar: 100 of
    // 400 gives 0.25, and 800 of 400 would be 2 and is capped at 1.0.
    top.categoryBreakdown = {{QStringLiteral("Dairy"), 12.6, 100, 3}, {QStringLiteral("Staples"), 2, 800, 1}};
    const ShareLines lines = categoryLines(top);
    ASSERT_EQ(lines.count, 2u);
    EXPECT_EQ(lines.line(0).detail, QString::fromUtf8("3 products \u00B7 13 units"));
    EXPECT_DOUBLE_EQ(lines.line(0).fraction, 0.25);
    EXPECT_DOUBLE_EQ(lines.line(1).fraction, 1.0);

    ApiSalesReport sales;
    // The struct holds the total before the count, but the table shows the count first, so swapped
    // columns would show up here. The count is grouped as "1,234" in this table.
    sales.salesByDate = {{QStringLiteral("2026-12-01"), 1234.5, 1234}};
    sales.topProducts = {{QStringLiteral("Milk"), QStringLiteral("MLK-500"), 12.6, 819}};
    const TextTableData byDate = salesByDateTable(sales);
    EXPECT_EQ(byDate.headers, (QStringList{"Date", "Transactions", "Total"}));
    ASSERT_EQ(byDate.count, 1u);
    EXPECT_EQ(byDate.row(0), (QStringList{"2026-12-01", "1,234", "KES 1,234.50"}));
    const TextTableData products = topProductsTable(sales);
    EXPECT_EQ(products.headers, (QStringList{"Product", "SKU", "Qty Sold", "Revenue"}));
    EXPECT_EQ(products.row(0), (QStringList{"Milk", "MLK-500", "13", "KES 819.00"}));

    ApiFinancialReport fin;
    // The date is a ready-made text that reaches the row unchanged, and a negative revenue keeps
    // its sign after the currency code.
    fin.dailyRevenue = {{QStringLiteral("Tue 1 Dec"), -5, 2}};
    const TextTableData daily = dailyRevenueTable(fin);
    EXPECT_EQ(daily.headers, (QStringList{"Date", "Transactions", "Revenue"}));
    EXPECT_EQ(daily.row(0), (QStringList{"Tue 1 Dec", "2", "KES -5.00"}));
}

} // namespace
} // namespace orv::reports

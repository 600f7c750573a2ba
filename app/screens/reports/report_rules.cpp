/*
 * Turns report models into the texts, fractions and row sources that the report widgets draw.
 * Shares pass through share(), which guards the division, and through a clamp where a bar needs 0
 * to 1. The line and table builders hand their items to lazyLines() or lazyTable(), which keep a
 * copy and format an entry when its index is asked for. The results therefore do not depend on the
 * report they were made from.
 */
#include "screens/reports/report_rules.h"

#include "core/formatting.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace orv::reports {

const std::vector<PeriodOption>& periodOptions()
{
    // Built on the first call and kept for the life of the program, so the reference returned
    // stays valid.
    static const std::vector<PeriodOption> options{
        {QStringLiteral("today"), QStringLiteral("Today")},
        {QStringLiteral("week"), QStringLiteral("This Week")},
        {QStringLiteral("month"), QStringLiteral("This Month")},
        {QStringLiteral("quarter"), QStringLiteral("This Quarter")},
        {QStringLiteral("year"), QStringLiteral("This Year")},
        {QStringLiteral("all"), QStringLiteral("All Time")},
    };
    return options;
}

int periodIndex(const QString& value)
{
    const auto& options = periodOptions();
    // The position in the list is the menu index: "month" gives 2.
    for (std::size_t i = 0; i < options.size(); ++i)
        if (options[i].value == value)
            return int(i);
    return -1;
}

double share(double part, double whole)
{
    // Written as a negated comparison so that a NaN whole is refused too, since NaN > 0 is false.
    // A zero or negative whole, or a NaN or infinite part, gives 0 instead of a figure that cannot
    // be drawn.
    if (!(whole > 0) || !std::isfinite(part))
        return 0;
    return part / whole;
}

// 30 of 120 gives 0.25; 150 of 120 gives 1.25, cut to 1; a negative part over a positive whole
// gives 0.
double barFraction(double part, double whole) { return std::clamp(share(part, whole), 0.0, 1.0); }

QString amountText(double amount) { return format::kes(amount); }
QString wholeText(double value) { return format::groupedWhole(value); }
QString shareText(double s) { return format::percent1(s * 100.0); }
QString transactionsText(std::int64_t count) { return QString::number(count) + QStringLiteral(" transactions"); }
QString rankText(std::int64_t rank) { return QLatin1Char('#') + QString::number(rank); }
QString categoryText(const std::optional<QString>& category) { return category ? *category : format::kMissing; }
QString marginText(const QString& margin) { return margin + QLatin1Char('%'); }

QString categoryCountsText(std::int64_t products, double units)
{
    return wholeText(double(products)) + QStringLiteral(" products \u00B7 ") + wholeText(units) + QStringLiteral(" units");
}

StockStatus stockStatus(const QString& status)
{
    // The comparison is case-sensitive, so "low_stock" would come out as in stock.
    if (status == QLatin1String("OUT_OF_STOCK"))
        return {QStringLiteral("Out of Stock"), QColor(0xFE, 0xF2, 0xF2), QColor(0xE1, 0x1D, 0x48)};
    if (status == QLatin1String("LOW_STOCK"))
        return {QStringLiteral("Low Stock"), QColor(0xFF, 0xFB, 0xEB), QColor(0xB4, 0x53, 0x09)};
    return {QStringLiteral("In Stock"), QColor(0xE7, 0xF6, 0xEE), QColor(0x15, 0x80, 0x3D)};
}

namespace {

// Lines over their own copy of the items, each made by make when asked for.
template <class Item, class Make>
ShareLines lazyLines(std::vector<Item> items, Make make)
{
    // std::function copies what it captures, so the items sit behind a shared pointer: copies of
    // the ShareLines share one vector, which lives until the last of them goes. The index is not
    // checked, so callers must stay below count.
    auto kept = std::make_shared<const std::vector<Item>>(std::move(items));
    return {kept->size(), [kept, make](std::size_t i) { return make((*kept)[i]); }};
}

// A table over its own copy of the items, each row made by cells when asked for.
template <class Item, class Cells>
TextTableData lazyTable(QStringList headers, const std::vector<Item>& items, Cells cells)
{
    // Copied from the reference, since rows are asked for after the report may be gone.
    auto kept = std::make_shared<const std::vector<Item>>(items);
    return {std::move(headers), kept->size(), [kept, cells](std::size_t i) { return cells((*kept)[i]); }};
}

} // namespace

ShareLines fixedLines(std::vector<ShareLine> lines)
{
    return lazyLines(std::move(lines), [](const ShareLine& l) { return l; });
}

ShareLines paymentMethodLines(const ApiSalesReport& report)
{
    // The total is captured by value for the same reason as the items: the closure outlives this
    // call and must not refer to the report.
    return lazyLines(report.paymentMethods, [total = report.totalSales](const ApiPaymentMethodStat& m) {
        return ShareLine{m.method, transactionsText(m.count), amountText(m.total), barFraction(m.total, total)};
    });
}

ShareLines revenueByMethodLines(const ApiFinancialReport& report)
{
    return lazyLines(report.revenueByPaymentMethod, [total = report.totalRevenue](const std::pair<QString, double>& m) {
        // One share serves both uses: the text shows it uncut, the bar clamped. With 150 of a
        // total of 100 the text says 150.0% while the bar is just full.
        const double s = share(m.second, total);
        return ShareLine{m.first, shareText(s), amountText(m.second), std::clamp(s, 0.0, 1.0), true};
    });
}

ShareLines categoryLines(const ApiTopProductsReport& report)
{
    return lazyLines(report.categoryBreakdown, [total = report.totalRevenue](const ApiCategoryBreakdown& c) {
        return ShareLine{c.category, categoryCountsText(c.productCount, c.unitsSold), amountText(c.revenue),
                         barFraction(c.revenue, total)};
    });
}

TextTableData salesByDateTable(const ApiSalesReport& report)
{
    // The headings and the cells below must keep the same order, as nothing else ties a cell to
    // its column.
    return lazyTable({QStringLiteral("Date"), QStringLiteral("Transactions"), QStringLiteral("Total")}, report.salesByDate,
                     [](const ApiSalesByDate& d) { return QStringList{d.date, wholeText(double(d.count)), amountText(d.total)}; });
}

TextTableData topProductsTable(const ApiSalesReport& report)
{
    return lazyTable({QStringLiteral("Product"), QStringLiteral("SKU"), QStringLiteral("Qty Sold"), QStringLiteral("Revenue")},
                     report.topProducts, [](const ApiTopProductStat& p) {
                         // The quantity is already a double here, so it needs no cast, unlike the
                         // integer counts of the date tables.
                         return QStringList{p.productName, p.productSku, wholeText(p.quantity), amountText(p.revenue)};
                     });
}

TextTableData dailyRevenueTable(const ApiFinancialReport& report)
{
    return lazyTable({QStringLiteral("Date"), QStringLiteral("Transactions"), QStringLiteral("Revenue")}, report.dailyRevenue,
                     [](const ApiDailyRevenue& d) {
                         return QStringList{d.date, wholeText(double(d.transactions)), amountText(d.revenue)};
                     });
}

} // namespace orv::reports

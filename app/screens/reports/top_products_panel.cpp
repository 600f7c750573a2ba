/*
 * Lays out the top-products report and ties it to its query. TopProductsPanel passes
 * topProductsReport() to watch(), which calls it for a reply's data. The figures come first, then
 * a ranking table filled from rankingRows() under rankingColumns(), then the category shares.
 */
#include "screens/reports/top_products_panel.h"

#include "providers/app_state.h"
#include "screens/reports/report_kit.h"
#include "widgets/card_box.h"
#include "widgets/doc_table.h"

namespace orv::reports {

namespace {

// Product and category take weights 3 and 2; the other five have weight 0 and widths that add up
// to 492. The order here must match the cells made in rankingRows().
std::vector<DocColumn> rankingColumns()
{
    // Amounts get the room a whole figure needs in the table's text; see the inventory report.
    return {{QStringLiteral("#"), 0, Qt::AlignLeft, 52},
            {QStringLiteral("PRODUCT"), 3},
            {QStringLiteral("CATEGORY"), 2},
            {QStringLiteral("UNITS SOLD"), 0, Qt::AlignLeft, 96},
            {QStringLiteral("REVENUE"), 0, Qt::AlignLeft, 130},
            {QStringLiteral("PROFIT"), 0, Qt::AlignLeft, 130},
            {QStringLiteral("MARGIN"), 0, Qt::AlignLeft, 84}};
}

std::vector<DocRow> rankingRows(const ApiTopProductsReport& r)
{
    std::vector<DocRow> rows;
    rows.reserve(r.topProducts.size());
    for (const ApiTopProductItem& p : r.topProducts) {
        // The rank is the one sent in the reply, not the position in the loop, so ties or gaps in
        // it show as they came.
        DocCell rank = DocCell::plain(rankText(p.rank), true);
        rank.color = kDeepGreen;
        DocCell profit = DocCell::plain(amountText(p.profit));
        profit.color = kGreen;
        // Seven cells for seven columns: a column added or moved in rankingColumns() needs the
        // same change here. The rank and profit cells are moved from and must not be used after
        // this.
        rows.push_back({std::move(rank), DocCell::titled(p.name, p.sku), DocCell::plain(categoryText(p.category)),
                        DocCell::plain(wholeText(p.unitsSold)), DocCell::plain(amountText(p.revenue)), std::move(profit),
                        DocCell::plain(marginText(p.profitMargin))});
    }
    return rows;
}

QWidget* topProductsReport(const ApiTopProductsReport& r)
{
    ReportColumn page;
    page.addSection(QStringLiteral("Top Products"),
                    statRow({{QStringLiteral("Total Products"), wholeText(double(r.totalProducts)), Icon::Inventory, kBlue},
                             {QStringLiteral("Units Sold"), wholeText(r.totalUnitsSold), Icon::ShoppingCart, kGreen},
                             {QStringLiteral("Revenue"), amountText(r.totalRevenue), kPayments, kDeepGreen},
                             {QStringLiteral("Profit"), amountText(r.totalProfit), Icon::TrendingUp, kViolet}}));
    // Without products the section goes altogether, so no table with bare headings appears.
    if (!r.topProducts.empty()) {
        auto* table = new DocTable(rankingColumns());
        table->setObjectName(QStringLiteral("rankingTable"));
        useReportHeadings(table);
        table->setFitToRows(true);
        // Twenty lines at most: below this width they scroll sideways rather than cut names.
        table->setRows(rankingRows(r));
        // The table has no parent until the column's layout takes it in here.
        page.addSection(QStringLiteral("Product Rankings"), table);
    }
    if (!r.categoryBreakdown.empty())
        page.addSection(QStringLiteral("Category Breakdown"), shareCard(categoryLines(r), QMargins(16, 12, 16, 12), 0));
    return page.widget();
}

} // namespace

TopProductsPanel::TopProductsPanel(QWidget* parent) : ReportPage(true, parent)
{
    setObjectName(QStringLiteral("topProductsPanel"));
    // Comes last: watch() draws the query's current state at once, so a reply already held is
    // built during construction.
    watch<ApiTopProductsReport>(appState().topProductsReportProvider, topProductsReport);
}

} // namespace orv::reports

/*
 * Shows current stock as a row of overview figures and, when the reply has products, a table below
 * them. The constructor passes inventoryReportView to watch along with the inventory provider, and
 * that function builds the page from one reply. The table's columns and its cells come from two
 * separate functions that are tied only by position, so a change to one needs the same change in
 * the other.
 */
#include "screens/reports/inventory_report_panel.h"

#include "providers/app_state.h"
#include "screens/reports/report_kit.h"
#include "widgets/doc_table.h"

namespace orv::reports {

namespace {

// The four fixed columns take 80 + 90 + 130 + 112 = 412 px together, and what is left is shared 3
// to 2 between product and category.
std::vector<DocColumn> inventoryColumns()
{
    // The fixed columns are wide enough for a whole amount and the widest pill in the table's
    // 14 px text with its cell padding; names and categories share the rest, cut when narrow.
    return {{QStringLiteral("PRODUCT"), 3},
            {QStringLiteral("CATEGORY"), 2},
            {QStringLiteral("STOCK"), 0, Qt::AlignLeft, 80},
            {QStringLiteral("MIN STOCK"), 0, Qt::AlignLeft, 90},
            {QStringLiteral("VALUE"), 0, Qt::AlignLeft, 130},
            {QStringLiteral("STATUS"), 0, Qt::AlignLeft, 112}};
}

// Cells go in the order of inventoryColumns: product, category, stock, minimum, value, status. The
// rows follow the order of the reply; nothing is sorted or filtered here.
std::vector<DocRow> inventoryRows(const ApiInventoryReport& r)
{
    std::vector<DocRow> rows;
    rows.reserve(r.products.size());
    for (const ApiInventoryProduct& p : r.products) {
        DocCell product = DocCell::titled(p.name, p.sku);
        rows.push_back({std::move(product), DocCell::plain(categoryText(p.categoryName)), DocCell::plain(wholeText(p.stock)),
                        DocCell::plain(wholeText(double(p.minStockLevel))), DocCell::plain(amountText(p.stockValue)),
                        DocCell::tinted(statusBadgeLook(p.status))});
    }
    return rows;
}

} // namespace

QWidget* inventoryReportView(const ApiInventoryReport& r)
{
    ReportColumn page;
    page.addSection(QStringLiteral("Inventory Overview"),
                    statRow({{QStringLiteral("Total Products"), wholeText(double(r.totalProducts)), Icon::Inventory, kBlue},
                             {QStringLiteral("Stock Value"), amountText(r.totalStockValue), Icon::AccountBalanceWallet, kGreen},
                             {QStringLiteral("Low Stock"), wholeText(double(r.lowStockItems)), kWarningIcon, kAmber},
                             {QStringLiteral("Out of Stock"), wholeText(double(r.outOfStockItems)), kRemoveShoppingCart, kRose}}));
    // With no products the heading and the table are both left out, and the overview figures stand
    // alone.
    if (!r.products.empty()) {
        // One model-painted table however many products there are; the page scrolls it.
        auto* table = new DocTable(inventoryColumns());
        table->setObjectName(QStringLiteral("inventoryTable"));
        useReportHeadings(table);
        table->setFitToRows(true);
        table->setRows(inventoryRows(r));
        page.addSection(QStringLiteral("Product Inventory"), table);
    }
    return page.widget();
}

// The false goes with a report that has no period to choose, where the financial panel passes
// true.
InventoryReportPanel::InventoryReportPanel(QWidget* parent) : ReportPage(false, parent)
{
    setObjectName(QStringLiteral("inventoryReportPanel"));
    watch<ApiInventoryReport>(appState().inventoryReportProvider, inventoryReportView);
}

} // namespace orv::reports

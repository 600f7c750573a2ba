/*
 * Lays out the sales report and ties it to its query. The panel gives salesReport() to watch(),
 * which calls it with the data of a reply and places the widget it returns.
 */
#include "screens/reports/sales_report_panel.h"

#include "providers/app_state.h"
#include "screens/reports/report_kit.h"
#include "widgets/card_box.h"

namespace orv::reports {

namespace {

// Makes a new widget from the reply and keeps no reference to it, since the row sources hold their
// own copies.
QWidget* salesReport(const ApiSalesReport& r)
{
    ReportColumn page;
    page.addSection(QStringLiteral("Sales Overview"),
                    statRow({{QStringLiteral("Total Sales"), amountText(r.totalSales), kPayments, kGreen},
                             {QStringLiteral("Transactions"), wholeText(double(r.totalTransactions)), Icon::ReceiptLong, kBlue},
                             {QStringLiteral("Avg. Transaction"), amountText(r.averageTransaction), Icon::TrendingUp, kViolet}}));
    // An empty list drops its whole section, title included; the overview is shown even when its
    // figures are zero.
    if (!r.paymentMethods.empty())
        page.addSection(QStringLiteral("Payment Methods"), shareCard(paymentMethodLines(r), QMargins(20, 14, 20, 0), 14));
    if (!r.salesByDate.empty())
        page.addSection(QStringLiteral("Sales by Date"), tableCard(salesByDateTable(r)));
    if (!r.topProducts.empty())
        page.addSection(QStringLiteral("Top Products"), tableCard(topProductsTable(r)));
    return page.widget();
}

} // namespace

SalesReportPanel::SalesReportPanel(QWidget* parent) : ReportPage(true, parent)
{
    setObjectName(QStringLiteral("salesReportPanel"));
    watch<ApiSalesReport>(appState().salesReportProvider, salesReport);
}

} // namespace orv::reports

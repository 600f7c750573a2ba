/*
 * Lays out one financial reply as a page of figure cards, a share card and a table. The
 * constructor hands the builder function to watch together with the provider, and the builder
 * takes a reply and returns a widget. It fills a ReportColumn from top to bottom, so the order of
 * the calls is the order on the page. The builder keeps no state of its own between replies.
 */
#include "screens/reports/financial_report_panel.h"

#include "core/formatting.h"
#include "providers/app_state.h"
#include "screens/reports/report_kit.h"
#include "widgets/card_box.h"

namespace orv::reports {

namespace {

QWidget* financialReport(const ApiFinancialReport& r)
{
    ReportColumn page;
    page.addSection(QStringLiteral("Financial Overview"),
                    statRow({{QStringLiteral("Total Revenue"), amountText(r.totalRevenue), kPayments, kGreen},
                             {QStringLiteral("Tax Collected"), amountText(r.taxCollected), Icon::Receipt, kViolet},
                             {QStringLiteral("Gross Profit"), amountText(r.grossProfit), Icon::TrendingUp, kBlue},
                             {QStringLiteral("Profit Margin"), format::percent1(r.grossProfitMargin), kPercent, kDeepGreen}}));
    // Passing true makes these the compact cards: their figures run from 16 px down to 13 px,
    // where the row above runs from 20 px down to 15 px.
    page.add(statRow({{QStringLiteral("Subtotal Revenue"), amountText(r.subtotalRevenue), kSummarize, kGreen},
                      {QStringLiteral("Est. COGS"), amountText(r.estimatedCogs), kQuantityLimits, kRose},
                      {QStringLiteral("Inventory Value"), amountText(r.inventoryValue), Icon::AccountBalanceWallet, kBlue},
                      {QStringLiteral("Transactions"), wholeText(double(r.totalTransactions)), Icon::ReceiptLong, kViolet}},
                     true),
             24);
    // The heading is added together with its card, so a reply without payment methods leaves no
    // title standing over an empty card.
    if (!r.revenueByPaymentMethod.empty())
        page.addSection(QStringLiteral("Revenue by Payment Method"), shareCard(revenueByMethodLines(r), QMargins(20, 14, 20, 0), 14));
    if (!r.dailyRevenue.empty())
        page.addSection(QStringLiteral("Daily Revenue"), tableCard(dailyRevenueTable(r)));
    return page.widget();
}

} // namespace

FinancialReportPanel::FinancialReportPanel(QWidget* parent) : ReportPage(true, parent)
{
    setObjectName(QStringLiteral("financialReportPanel"));
    watch<ApiFinancialReport>(appState().financialReportProvider, financialReport);
}

} // namespace orv::reports

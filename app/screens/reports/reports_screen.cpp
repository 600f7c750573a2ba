/*
 * Lists the four report tabs and builds the panel for a chosen one. The constructor hands the
 * section holder, the tabs and the default slug to SectionedScreen, and buildTab() maps a tab's
 * slug to a new panel.
 */
#include "screens/reports/reports_screen.h"

#include "providers/app_state.h"
#include "screens/reports/financial_report_panel.h"
#include "screens/reports/inventory_report_panel.h"
#include "screens/reports/sales_report_panel.h"
#include "screens/reports/top_products_panel.h"

namespace orv::reports {

const std::vector<SectionTab>& ReportsScreen::sectionTabs()
{
    static const std::vector<SectionTab> tabs{
        {QStringLiteral("sales"), QStringLiteral("Sales Report")},
        {QStringLiteral("inventory"), QStringLiteral("Inventory Report")},
        {QStringLiteral("financial"), QStringLiteral("Financial Report")},
        {QStringLiteral("top-products"), QStringLiteral("Top Products")},
    };
    return tabs;
}

ReportsScreen::ReportsScreen(QWidget* parent)
    : SectionedScreen(appState().reportsSectionProvider, sectionTabs(), QStringLiteral("sales"), QStringLiteral("Reports"), parent)
{
    setObjectName(QStringLiteral("reportsScreen"));
    // Called here because virtual calls made while the base constructor runs cannot reach this
    // class's buildTab().
    refresh();
}

QWidget* ReportsScreen::buildTab(const SectionTab& tab)
{
    QWidget* panel = nullptr;
    // Slugs must match those in sectionTabs(). Any slug not named here gets the sales panel, in
    // line with the default slug "sales".
    if (tab.slug == QLatin1String("inventory"))
        panel = new InventoryReportPanel;
    else if (tab.slug == QLatin1String("financial"))
        panel = new FinancialReportPanel;
    else if (tab.slug == QLatin1String("top-products"))
        panel = new TopProductsPanel;
    else
        panel = new SalesReportPanel;
    // The top bar names the report; the panel carries the name for assistive tools.
    panel->setAccessibleName(tab.title);
    return panel;
}

} // namespace orv::reports

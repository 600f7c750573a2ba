/*
 * Supplies the four report tabs, the default slug "sales" and the section holder to
 * SectionedScreen, which does the rest.
 */
#include "screens/reports_screen.h"

#include "providers/app_state.h"

namespace orv {

const std::vector<SectionTab>& ReportsScreen::sectionTabs()
{
    // Built once on first use, so the reference handed to the base constructor stays valid
    // afterwards.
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
}

} // namespace orv

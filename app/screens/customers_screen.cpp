/*
 * Hands the four customer sections and the holder of the chosen one to the SectionedScreen base,
 * which does the rest.
 */
#include "screens/customers_screen.h"

#include "providers/app_state.h"

namespace orv {

const std::vector<SectionTab>& CustomersScreen::sectionTabs()
{
    // Built on the first call and kept, so the returned reference stays valid. The slug identifies
    // a section and the second text is its title.
    static const std::vector<SectionTab> tabs{
        {QStringLiteral("customers"), QStringLiteral("Customers")},
        {QStringLiteral("add"), QStringLiteral("Add Customer")},
        {QStringLiteral("logins"), QStringLiteral("Customer Logins")},
        {QStringLiteral("orders"), QStringLiteral("Orders")},
    };
    return tabs;
}

CustomersScreen::CustomersScreen(QWidget* parent)
    : SectionedScreen(appState().customersSectionProvider, sectionTabs(), QStringLiteral("customers"), QStringLiteral("Customers"), parent)
{
    setObjectName(QStringLiteral("customersScreen"));
}

} // namespace orv

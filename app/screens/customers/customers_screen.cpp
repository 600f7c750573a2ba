/*
 * Supplies the section list and one widget per section to the SectionedScreen base, which also
 * receives the holder of the chosen section. The slugs in sectionTabs() are the keys buildTab()
 * compares, so a new section needs both an entry and a branch.
 */
#include "screens/customers/customers_screen.h"

#include "providers/app_state.h"
#include "screens/customers/add_customer_tab.h"
#include "screens/customers/customer_logins_tab.h"
#include "screens/customers/customer_orders_tab.h"
#include "screens/customers/customers_list_tab.h"

namespace orv::customers {

const std::vector<SectionTab>& CustomersScreen::sectionTabs()
{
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
    // A virtual call made inside the base's constructor would not reach this class's buildTab();
    // from this body on it does.
    refresh();
}

QWidget* CustomersScreen::buildTab(const SectionTab& tab)
{
    if (tab.slug == QLatin1String("customers"))
        return new CustomersListTab;
    if (tab.slug == QLatin1String("add"))
        return new AddCustomerTab;
    if (tab.slug == QLatin1String("logins"))
        return new CustomerLoginsTab;
    if (tab.slug == QLatin1String("orders"))
        return new CustomerOrdersTab;
    // A slug without a branch above is left to the base class.
    return SectionedScreen::buildTab(tab);
}

} // namespace orv::customers

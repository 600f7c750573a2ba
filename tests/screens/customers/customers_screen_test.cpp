// The customers screen picks its tab by the section: the list for "customers" and any unknown
// value, the add form, the logins and the online orders.
#include "customers_fixture.h"

#include "screens/customers/add_customer_tab.h"
#include "screens/customers/customer_form.h"
#include "screens/customers/customer_logins_tab.h"
#include "screens/customers/customer_orders_tab.h"
#include "screens/customers/customers_list_tab.h"
#include "screens/customers/customers_screen.h"
#include "support/find_named.h"

#include <gtest/gtest.h>

#include <QLineEdit>

namespace orv::test {
namespace {

using customers::AddCustomerTab;
using customers::CustomerLoginsTab;
using customers::CustomerOrdersTab;
using customers::CustomersListTab;
using customers::CustomersScreen;

// The parts the tests reach, found by their object names.
customers::CustomerForm* form(customers::AddCustomerTab* w)
{
    return named<customers::CustomerForm>(w, QStringLiteral("customerForm"));
}

// Adds nothing to the shared fixture; it only gives these tests a suite name of their own.
class CustomersScreenTest : public CustomersTest {};

TEST_F(CustomersScreenTest, EachSectionShowsItsTab)
{
    auto* screen = place(new CustomersScreen);
    // One section value with the title and the kind of tab it must bring up; `is` tests the tab's
    // class through a cast that gives null for any other class.
    struct Case {
        const char* section;
        const char* title;
        std::function<bool(QWidget*)> is;
    };
    const Case cases[] = {
        {"customers", "Customers", [](QWidget* w) { return qobject_cast<CustomersListTab*>(w) != nullptr; }},
        {"add", "Add Customer", [](QWidget* w) { return qobject_cast<AddCustomerTab*>(w) != nullptr; }},
        {"logins", "Customer Logins", [](QWidget* w) { return qobject_cast<CustomerLoginsTab*>(w) != nullptr; }},
        {"orders", "Orders", [](QWidget* w) { return qobject_cast<CustomerOrdersTab*>(w) != nullptr; }},
        {"no-such-tab", "Customers", [](QWidget* w) { return qobject_cast<CustomersListTab*>(w) != nullptr; }},
    };
    // One screen goes through all the cases, so each is also a switch from the one before. The
    // unknown section follows "orders", so the list it expects must really have been chosen and
    // cannot be left over.
    for (const Case& c : cases) {
        appState().customersSectionProvider.set(QString::fromLatin1(c.section));
        // Lets the section change work through before the screen is read.
        settle();
        EXPECT_EQ(screen->title(), QString::fromLatin1(c.title)) << c.section;
        EXPECT_TRUE(c.is(screen->currentTab())) << c.section;
    }
}

TEST_F(CustomersScreenTest, AnotherCustomersTabDiscardsWhatTheAddTabHeld)
{
    // Set before the screen is built, so the add form is its first tab.
    appState().customersSectionProvider.set(QStringLiteral("add"));
    auto* screen = place(new CustomersScreen);
    auto* add = qobject_cast<AddCustomerTab*>(screen->currentTab());
    ASSERT_NE(add, nullptr);
    form(add)->nameEdit()->setText(QStringLiteral("Half typed"));
    // Away and back with no settle() in between: even so short a visit to another tab must drop
    // the half-typed form.
    appState().customersSectionProvider.set(QStringLiteral("logins"));
    appState().customersSectionProvider.set(QStringLiteral("add"));
    settle();
    // Fetched again because the earlier pointer belongs to the tab that was replaced.
    add = qobject_cast<AddCustomerTab*>(screen->currentTab());
    ASSERT_NE(add, nullptr);
    EXPECT_TRUE(form(add)->nameEdit()->text().isEmpty());
}

} // namespace
} // namespace orv::test

// End to end against the stand-in service: a customer typed into the add tab survives a visit to
// the dashboard, is added, shows in the list and in the till's customer choice, and gets a login.
#include "stand_in_service.h"

#include "orvanta_erp_app.h"
#include "router.h"
#include "screens/customers/add_customer_tab.h"
#include "screens/customers/customer_dialog.h"
#include "screens/customers/customer_form.h"
#include "screens/customers/customers_list_tab.h"
#include "screens/customers/customers_screen.h"
#include "screens/customers/login_credentials_dialog.h"
#include "screens/login_screen.h"
#include "screens/pos/cart_panel.h"
#include "screens/pos/pos_screen.h"
#include "shell/branch_stack.h"
#include "support/find_named.h"
#include "support/ui_fixture.h"
#include "widgets/confirm_delete_dialog.h"
#include "widgets/doc_table.h"
#include "widgets/form_banner.h"
#include "widgets/list_state_view.h"
#include "widgets/message_bar.h"
#include "widgets/password_field.h"
#include "widgets/primary_button.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

namespace orv::test {
namespace {

// The parts the tests reach, found by their object names.
PrimaryButton* addButton(customers::AddCustomerTab* w)
{
    return named<PrimaryButton>(w, QStringLiteral("addCustomerSubmit"));
}
QLineEdit* emailEdit(customers::LoginCredentialsDialog* w)
{
    return named<QLineEdit>(w, QStringLiteral("credentialsEmail"));
}
customers::CustomerForm* form(customers::AddCustomerTab* w)
{
    return named<customers::CustomerForm>(w, QStringLiteral("customerForm"));
}
PasswordField* passwordEdit(customers::LoginCredentialsDialog* w)
{
    return named<PasswordField>(w, QStringLiteral("credentialsPassword"));
}
QLineEdit* phoneEdit(customers::CustomerForm* w) { return named<QLineEdit>(w, QStringLiteral("customerPhone")); }
FormBanner* successBanner(customers::LoginCredentialsDialog* w)
{
    return named<FormBanner>(w, QStringLiteral("credentialsSuccess"));
}

// The list's parts, found by the names the list kit gives them.
ListStateView* customersState(QObject* tab) { return named<ListStateView>(tab, QStringLiteral("customersState")); }
DocTable* customersTable(QObject* tab) { return named<DocTable>(tab, QStringLiteral("customersTable")); }

// The app under test reaches the service member through the client, while the test also reads
// service.data() directly to see what a request left behind.
class CustomersEndToEnd : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // Must come before the test body builds the app, whose sign-in already needs the address.
        ApiConfig::setBaseUrlForTesting(service.baseUrl());
    }
    StandInService service;
};

TEST_F(CustomersEndToEnd, AddedInTheAddTabShowsInTheListAndAtTheTill)
{
    OrvantaErpApp root;
    ASSERT_TRUE(showAndSignIn(root));
    Router& router = root.router();

    // The till first, so its customer choice is loaded before the customer exists.
    router.go(QStringLiteral("/pos"));
    // The router keeps its screens as branches, looked up here by the index for the path. The cast
    // gives null when another kind of widget stands there, which the assertion turns into a clear
    // failure.
    auto* pos = qobject_cast<pos::PosScreen*>(router.branches()->branch(Router::branchOf(QStringLiteral("/pos"))));
    ASSERT_NE(pos, nullptr);
    QComboBox* choice = test::named<QComboBox>(pos->cartPanel(), "customerPicker");
    // The choices arrive after the screen does. Without this wait the check below could pass just
    // because the list is still empty.
    ASSERT_TRUE(spinUntil([&] { return choice->count() > 3; }));
    // findText returns -1 when no entry matches.
    EXPECT_EQ(choice->findText(QStringLiteral("Zawadi Achieng")), -1);

    // The section is set before the navigation, so the customers screen is already on the add tab
    // when currentTab() is read.
    appState().customersSectionProvider.set(QStringLiteral("add"));
    router.go(QStringLiteral("/customers"));
    auto* screen = qobject_cast<customers::CustomersScreen*>(router.branches()->branch(Router::branchOf(QStringLiteral("/customers"))));
    ASSERT_NE(screen, nullptr);
    auto* add = qobject_cast<customers::AddCustomerTab*>(screen->currentTab());
    ASSERT_NE(add, nullptr);
    QTest::keyClicks(form(add)->nameEdit(), QStringLiteral("Zawadi"));

    // A visit to the dashboard keeps the typed text; logins and back does not.
    router.go(QStringLiteral("/"));
    router.go(QStringLiteral("/customers"));
    // Comparing pointers shows that the very same tab is still there, not a new one with the text
    // filled in again.
    ASSERT_EQ(screen->currentTab(), add);
    EXPECT_EQ(form(add)->nameEdit()->text(), QStringLiteral("Zawadi"));
    appState().customersSectionProvider.set(QStringLiteral("logins"));
    appState().customersSectionProvider.set(QStringLiteral("add"));
    // Fetched again because the earlier pointer may not outlive the change of section.
    add = qobject_cast<customers::AddCustomerTab*>(screen->currentTab());
    ASSERT_NE(add, nullptr);
    EXPECT_TRUE(form(add)->nameEdit()->text().isEmpty());

    // Typed with a space at each end; the message and the table cell checked below both expect the
    // name without them.
    QTest::keyClicks(form(add)->nameEdit(), QStringLiteral(" Zawadi Achieng "));
    QTest::keyClicks(phoneEdit(form(add)), QStringLiteral("+254 711 222 333"));
    shoot(root, QStringLiteral("customers_add_tab"));
    addButton(add)->click();
    // A successful add moves the screen to the list tab by itself, so the change of tab is the
    // sign that the request is done. From here on the add pointer is not used again.
    ASSERT_TRUE(spinUntil([&] { return qobject_cast<customers::CustomersListTab*>(screen->currentTab()) != nullptr; }));
    MessageBar* bar = MessageBar::current(&root);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->text(), QStringLiteral("Zawadi Achieng added"));
    auto* list = qobject_cast<customers::CustomersListTab*>(screen->currentTab());
    // The tab is shown before its rows have arrived, so the table is read only once the list
    // reports content.
    ASSERT_TRUE(spinUntil([&] { return customersState(list)->state() == ListStateView::State::Content; }));
    ASSERT_GT(customersTable(list)->rowCount(), 0);
    // Row 0 is expected because the service lists the newest customer first. Column 0 holds the
    // name and column 2 the phone number.
    EXPECT_EQ(customersTable(list)->cellText(0, 0), QStringLiteral("Zawadi Achieng"));
    EXPECT_EQ(customersTable(list)->cellText(0, 2), QStringLiteral("+254 711 222 333"));
    shoot(root, QStringLiteral("customers_list"));

    // The customer dialog and the credentials dialog over the list, as staff see them.
    customers::CustomerDialog* edit = list->showCustomerDialog(list->shownCustomers()[0]);
    shoot(root, QStringLiteral("customers_edit_dialog"));
    // Closes the dialog without saving, so the customer stays as added before the next dialog
    // opens over the same list.
    edit->reject();
    // Index 0 is again the customer just added, as the checks on table row 0 showed.
    customers::LoginCredentialsDialog* credentials = list->showLoginDialog(list->shownCustomers()[0]);
    QTest::keyClicks(emailEdit(credentials), QStringLiteral("zawadi@example.co.ke"));
    QTest::keyClicks(passwordEdit(credentials), QStringLiteral("till-login-2026"));
    credentials->submit();
    // The dialog stays open after a success and shows its banner, so the test waits for the banner
    // and later closes the dialog itself.
    ASSERT_TRUE(spinUntil([&] { return successBanner(credentials)->isVisible(); }));
    shoot(root, QStringLiteral("customers_credentials_dialog"));
    // The collection is read in the service's memory; at() throws if no login was ever stored
    // under that name.
    const auto& logins = service.data().collections.at("customer_logins");
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_EQ(logins[0]["email"], "zawadi@example.co.ke");
    EXPECT_FALSE(logins[0].dump().find("till-login-2026") != std::string::npos) << "the stand-in keeps no password";
    credentials->reject();

    // The till's pick-list fetched again and offers the new customer.
    router.go(QStringLiteral("/pos"));
    // This is the combo box found at the start of the test, so the new entry has to appear in the
    // existing till and not in a rebuilt one. The wait is needed because the fetch finishes after
    // the navigation.
    ASSERT_TRUE(spinUntil([&] { return choice->findText(QStringLiteral("Zawadi Achieng")) >= 0; }));
}

} // namespace
} // namespace orv::test

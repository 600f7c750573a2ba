// Every customers form at the loopback server with a reply it cannot read: the add tab, the edit
// dialog and a customer's login credentials take a 2xx as saved and a 500 as a failure that keeps
// the form.
#include "credentials_lookups.h"
#include "customers_fixture.h"

#include "screens/customers/add_customer_tab.h"
#include "screens/customers/customer_dialog.h"
#include "screens/customers/customer_form.h"
#include "screens/customers/login_credentials_dialog.h"
#include "support/find_named.h"
#include "support/write_replies.h"
#include "widgets/busy_slot.h"
#include "widgets/form_banner.h"
#include "widgets/overlay_dialog.h"
#include "widgets/password_field.h"
#include "widgets/primary_button.h"

#include <QLineEdit>

namespace orv::test {
namespace {

using customers::AddCustomerTab;
using customers::CustomerDialog;
using customers::LoginCredentialsDialog;

// The parts the tests reach, found by their object names.
PrimaryButton* addButton(customers::AddCustomerTab* w)
{
    return named<PrimaryButton>(w, QStringLiteral("addCustomerSubmit"));
}
// The slot is busy while the write is under way, which is how the tests tell that a form is still
// waiting.
BusySlot* addSlot(customers::AddCustomerTab* w) { return named<BusySlot>(w, QStringLiteral("addCustomerSlot")); }
FormBanner* banner(customers::AddCustomerTab* w) { return named<FormBanner>(w, QStringLiteral("addCustomerError")); }
FormBanner* banner(customers::CustomerDialog* w) { return named<FormBanner>(w, QStringLiteral("customerDialogError")); }
customers::CustomerForm* form(customers::AddCustomerTab* w)
{
    return named<customers::CustomerForm>(w, QStringLiteral("customerForm"));
}
customers::CustomerForm* form(customers::CustomerDialog* w)
{
    return named<customers::CustomerForm>(w, QStringLiteral("customerForm"));
}
PrimaryButton* saveButton(customers::CustomerDialog* w)
{
    return named<PrimaryButton>(w, QStringLiteral("customerDialogSave"));
}
BusySlot* saveSlot(customers::CustomerDialog* w)
{
    return named<BusySlot>(w, QStringLiteral("customerDialogSaveSlot"));
}

// The text expected for a 500 whose body holds no readable message: it is made from the status
// alone.
const QString kRefused = QStringLiteral("Request failed (500)");

// Handed straight to the dialogs rather than loaded from the server. The id has to match the path
// "/customers/cus_7" that the edit form is expected to write to.
ApiCustomer grace()
{
    ApiCustomer c;
    c.id = QStringLiteral("cus_7");
    c.name = QStringLiteral("Grace Njeri");
    c.email = QStringLiteral("grace@duka.co.ke");
    return c;
}

// Describes each form as a WriteForm: its method and path, and callbacks that open it, submit it,
// tell when the reply has been dealt with, and check the saved or the kept outcome. The callbacks
// reach the form through `content` and `dialog`, so they make sense only between open and close.
class CustomersWriteRepliesTest : public WriteRepliesTest<CustomersTest> {
protected:
    // Clears everything one round leaves behind. The dialog goes before the content it was opened
    // over, the message bar is removed so that a later check cannot read an old text, and the
    // subscription is dropped before the last events are let through.
    void close()
    {
        if (dialog)
            dialog->reject();
        flushDeletes();
        delete content;
        content = nullptr;
        delete MessageBar::current(&window);
        watching = {};
        settle();
    }

    // The add tab leaves no dialog to look at, so a save is told by the section moving to
    // "customers" and by the bar.
    WriteForm addTab()
    {
        WriteForm f{"add customer tab", "POST", "/customers", {"/customers"}};
        f.open = [this] {
            // The callback is empty on purpose: the subscription is held only so that the list has
            // a listener during the write.
            watching = appState().customersListProvider.subscribe([] {});
            appState().customersSectionProvider.set(QStringLiteral("add"));
            auto* tab = place(new AddCustomerTab);
            QTest::keyClicks(form(tab)->nameEdit(), QStringLiteral("Wanjiku Mwangi"));
        };
        f.submit = [this] { addButton(addCustomerTab())->click(); };
        // A saved customer moves the screen to the list, which replaces this tab.
        f.settled = [this] {
            // The section is tested first, and the tab is touched only while the section is still
            // "add"; after a save there may be no such tab to ask.
            return appState().customersSectionProvider.get() != QStringLiteral("add") || !addSlot(addCustomerTab())->isBusy();
        };
        f.expectSaved = [this] {
            EXPECT_EQ(appState().customersSectionProvider.get(), QStringLiteral("customers"));
            EXPECT_EQ(barText(), QStringLiteral("Wanjiku Mwangi added"));
        };
        // After a refusal the section has not moved, the banner shows the failure and the typed
        // name is still there to send again.
        f.expectKept = [this] {
            AddCustomerTab* tab = addCustomerTab();
            EXPECT_EQ(appState().customersSectionProvider.get(), QStringLiteral("add"));
            EXPECT_EQ(banner(tab)->text(), kRefused);
            EXPECT_TRUE(banner(tab)->isVisible());
            EXPECT_EQ(form(tab)->nameEdit()->text(), QStringLiteral("Wanjiku Mwangi"));
        };
        f.close = [this] { close(); };
        return f;
    }

    // A saved edit closes the dialog and calls the callback once; a refused one leaves the dialog
    // open and the callback uncalled.
    WriteForm editDialog()
    {
        WriteForm f{"customer edit dialog", "PUT", "/customers/cus_7", {"/customers"}};
        f.open = [this] {
            // The pick-list of customers the dialog refreshes itself.
            watching = appState().allCustomersProvider.subscribe([] {});
            // The pick-list's first load is over before the dialog opens, so it cannot be mixed up
            // with the refresh after the save. A failed ASSERT leaves only this lambda, not the
            // whole test.
            ASSERT_TRUE(spinUntil([] { return !appState().allCustomersProvider.get().isLoading(); }));
            // The counter is a member and would otherwise carry over from an earlier opening.
            onSavedCalls = 0;
            dialog = CustomerDialog::open(place(new QWidget), grace(), [this] { ++onSavedCalls; });
            form(customerDialog())->nameEdit()->setText(QStringLiteral("Grace W. Njeri"));
        };
        f.submit = [this] { saveButton(customerDialog())->click(); };
        f.settled = [this] {
            // Destroys a dialog that has closed, which turns the pointer null. No dialog therefore
            // means settled, and one still open is settled once its slot is idle.
            flushDeletes();
            return !customerDialog() || !saveSlot(customerDialog())->isBusy();
        };
        f.expectSaved = [this] {
            EXPECT_EQ(customerDialog(), nullptr);
            EXPECT_EQ(onSavedCalls, 1);
        };
        f.expectKept = [this] {
            CustomerDialog* d = customerDialog();
            // Stops here if the dialog has closed, since the checks below read from it.
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(banner(d)->text(), kRefused);
            EXPECT_EQ(form(d)->nameEdit()->text(), QStringLiteral("Grace W. Njeri"));
            EXPECT_EQ(onSavedCalls, 0);
        };
        f.close = [this] { close(); };
        return f;
    }

    // Unlike the edit dialog, this one stays open after a save, so both outcomes are read from its
    // two banners and the password box.
    WriteForm credentials()
    {
        WriteForm f{"customer login credentials", "POST", "/customers/login-registration", {}};
        f.open = [this] {
            dialog = LoginCredentialsDialog::open(place(new QWidget), grace());
            QTest::keyClicks(passwordEdit(credentialsDialog()), QStringLiteral("correct horse"));
        };
        f.submit = [this] { submitButton(credentialsDialog())->click(); };
        // The dialog outlives the reply either way, so the busy slot alone is enough.
        f.settled = [this] { return !submitSlot(credentialsDialog())->isBusy(); };
        f.expectSaved = [this] {
            LoginCredentialsDialog* d = credentialsDialog();
            EXPECT_TRUE(successBanner(d)->isVisible());
            EXPECT_EQ(successBanner(d)->text(), QStringLiteral("Login credentials set successfully."));
            EXPECT_FALSE(errorBanner(d)->isVisible());
            // The password is cleared once it has been accepted; after a refusal, below, it is
            // kept for another try.
            EXPECT_TRUE(passwordEdit(d)->text().isEmpty());
        };
        f.expectKept = [this] {
            LoginCredentialsDialog* d = credentialsDialog();
            EXPECT_TRUE(errorBanner(d)->isVisible());
            EXPECT_EQ(errorBanner(d)->text(), kRefused);
            EXPECT_FALSE(successBanner(d)->isVisible());
            EXPECT_EQ(passwordEdit(d)->text(), QStringLiteral("correct horse"));
        };
        f.close = [this] { close(); };
        return f;
    }

    AddCustomerTab* addCustomerTab() const { return qobject_cast<AddCustomerTab*>(content); }
    // Null when no dialog is open and also when the open one is of the other kind, as both share
    // the pointer below.
    CustomerDialog* customerDialog() const { return qobject_cast<CustomerDialog*>(dialog.data()); }
    LoginCredentialsDialog* credentialsDialog() const { return qobject_cast<LoginCredentialsDialog*>(dialog.data()); }

    // Turns null when the dialog is destroyed. f.settled and expectSaved of the edit form and the
    // check in close() depend on that.
    QPointer<OverlayDialog> dialog;
    Subscription watching;
    // How often the edit dialog has called its saved callback since it was last opened.
    int onSavedCalls = 0;
};

} // namespace

TEST_F(CustomersWriteRepliesTest, EveryCustomersFormJudgesAWriteByItsStatus)
{
    // The three forms run on the one fixture, which is why each brings its own close step.
    expectEveryReplyJudgedByStatus({addTab(), editDialog(), credentials()});
}

} // namespace orv::test

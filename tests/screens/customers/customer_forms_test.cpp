// The customer dialog and the add tab: what they send where, their checks, their failures, and
// what happens when a save ends after its form closed.
#include "customers_fixture.h"

#include "screens/customers/add_customer_tab.h"
#include "screens/customers/customer_dialog.h"
#include "screens/customers/customer_form.h"
#include "screens/customers/dialog_parts.h"
#include "services/api_config.h"
#include "support/find_named.h"
#include "widgets/busy_slot.h"
#include "widgets/form_banner.h"
#include "widgets/primary_button.h"
#include "widgets/secondary_button.h"
#include "widgets/tap_button.h"
#include "widgets/text_button.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <chrono>

using namespace std::chrono_literals;

namespace orv::test {
namespace {

using customers::AddCustomerTab;
using customers::CustomerDialog;

// The parts the tests reach, found by their object names.
PrimaryButton* addButton(customers::AddCustomerTab* w)
{
    return named<PrimaryButton>(w, QStringLiteral("addCustomerSubmit"));
}
BusySlot* addSlot(customers::AddCustomerTab* w) { return named<BusySlot>(w, QStringLiteral("addCustomerSlot")); }
// Returned as a plain QWidget, so a caller that wants to type into it has to cast, and gets null
// if the editor is not of the type it expects.
QWidget* addressEdit(customers::CustomerForm* w) { return named<QWidget>(w, QStringLiteral("customerAddress")); }
// The overloads let a test say banner(x) for the tab and the dialog alike, though the two banners
// have different object names.
FormBanner* banner(customers::AddCustomerTab* w) { return named<FormBanner>(w, QStringLiteral("addCustomerError")); }
FormBanner* banner(customers::CustomerDialog* w) { return named<FormBanner>(w, QStringLiteral("customerDialogError")); }
SecondaryButton* cancelButton(customers::AddCustomerTab* w)
{
    return named<SecondaryButton>(w, QStringLiteral("addCustomerCancel"));
}
TextButton* cancelButton(customers::CustomerDialog* w)
{
    return named<TextButton>(w, QStringLiteral("customerDialogCancel"));
}
TapButton* closeButton(customers::CustomerDialog* w) { return named<TapButton>(w, QStringLiteral("dialogClose")); }
QLineEdit* emailEdit(customers::CustomerForm* w) { return named<QLineEdit>(w, QStringLiteral("customerEmail")); }
customers::CustomerForm* form(customers::AddCustomerTab* w)
{
    return named<customers::CustomerForm>(w, QStringLiteral("customerForm"));
}
// The tab and the dialog give their form the same object name, so the part helpers that take a
// CustomerForm work for both.
customers::CustomerForm* form(customers::CustomerDialog* w)
{
    return named<customers::CustomerForm>(w, QStringLiteral("customerForm"));
}
QLabel* nameError(customers::CustomerForm* w) { return named<QLabel>(w, QStringLiteral("customerNameError")); }
QLineEdit* phoneEdit(customers::CustomerForm* w) { return named<QLineEdit>(w, QStringLiteral("customerPhone")); }
PrimaryButton* saveButton(customers::CustomerDialog* w)
{
    return named<PrimaryButton>(w, QStringLiteral("customerDialogSave"));
}
BusySlot* saveSlot(customers::CustomerDialog* w)
{
    return named<BusySlot>(w, QStringLiteral("customerDialogSaveSlot"));
}

// Records in order what a save sets off: "on-saved" from the dialog's callback and "pick-list"
// when the customer pick list starts to reload. Tests compare that list to check both that the
// steps happened and their sequence.
class CustomerFormsTest : public CustomersTest {
protected:
    // No customer opens the dialog for adding, a customer opens it for editing. The callback
    // captures the fixture and not the dialog, so it can still run after the dialog has gone.
    CustomerDialog* openDialog(std::optional<ApiCustomer> customer)
    {
        host = place(new QWidget);
        return CustomerDialog::open(host, std::move(customer), [this] { order << "on-saved"; });
    }
    // Call this before the save under test. Subscribing starts a first load, which is waited out
    // and wiped from the record, so a later "pick-list" can only come from a reload.
    void watchPickList()
    {
        pickList = appState().allCustomersProvider.subscribe([this] {
            // The provider also notifies when data arrives. Logging only the loading state gives
            // one entry for the start of a reload and none for its end.
            if (appState().allCustomersProvider.get().isLoading())
                order << "pick-list";
        });
        ASSERT_TRUE(spinUntil([&] { return !appState().allCustomersProvider.get().isLoading(); }));
        order.clear();
    }
    // The slash in the id makes the path encoding visible, and the notes show whether a field the
    // test never touches is still sent. Phone and address stay empty.
    static ApiCustomer grace()
    {
        ApiCustomer c;
        c.id = QStringLiteral("cus/7");
        c.name = QStringLiteral("Grace Njeri");
        c.email = QStringLiteral("grace@x.ke");
        c.notes = QStringLiteral("Pays on Fridays");
        return c;
    }

    QPointer<QWidget> host;
    QStringList order;
    // Declared after order, so it is destroyed before the list its callback writes to.
    Subscription pickList;
};

// The exact body pins the trimming. The e-mail of three spaces is sent as an empty string, while
// address and notes, never typed in, are left out altogether.
TEST_F(CustomerFormsTest, CreatePostsTheBodyThenRunsOnSavedThenThePickListThenCloses)
{
    server.on("POST", "/customers", Reply::json(Json{{"id", "cus_9"}}, 201));
    watchPickList();
    QPointer<CustomerDialog> dialog = openDialog(std::nullopt);
    EXPECT_EQ(dialog->title(), QStringLiteral("Add Customer"));
    EXPECT_EQ(saveButton(dialog)->label(), QStringLiteral("Create Customer"));
    QTest::keyClicks(form(dialog)->nameEdit(), QStringLiteral("  Ann  "));
    QTest::keyClicks(phoneEdit(form(dialog)), QStringLiteral("0722 000 111"));
    QTest::keyClicks(emailEdit(form(dialog)), QStringLiteral("   "));
    saveButton(dialog)->click();
    EXPECT_TRUE(saveSlot(dialog)->isBusy());
    // Deferred deletes have to be flushed inside the wait, or the QPointer might not turn null
    // although the dialog has closed.
    ASSERT_TRUE(spinUntil([&] { flushDeletes(); return dialog.isNull(); }));
    // Filtered by method and path, because the watched pick list sends requests of its own to the
    // same server.
    const auto posts = requests("POST", "/customers");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].body, R"({"name":"Ann","email":"","phone":"0722 000 111"})");
    // The dialog may be gone before the reload is logged, so the record gets its own wait.
    ASSERT_TRUE(spinUntil([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (QStringList{"on-saved", "pick-list"}));
    EXPECT_TRUE(barText().isEmpty()) << "no confirmation for the dialog";
}

TEST_F(CustomerFormsTest, EditPutsTheWholeBodyToTheEncodedId)
{
    // Matched by prefix, so the reply comes whatever form the id takes in the path, and the path
    // check below decides whether it was encoded.
    server.onPrefix("PUT", "/customers/", Reply::json(Json::object()));
    QPointer<CustomerDialog> dialog = openDialog(grace());
    EXPECT_EQ(dialog->title(), QStringLiteral("Edit Customer"));
    EXPECT_EQ(saveButton(dialog)->label(), QStringLiteral("Update Customer"));
    EXPECT_EQ(form(dialog)->nameEdit()->text(), QStringLiteral("Grace Njeri"));
    emailEdit(form(dialog))->clear(); // an emptied e-mail is not sent at all
    saveButton(dialog)->click();
    ASSERT_TRUE(spinUntil([&] { flushDeletes(); return dialog.isNull(); }));
    // Counts all requests, not just PUTs. Nothing subscribes to the pick list in this test, so the
    // save is the only traffic.
    ASSERT_EQ(server.requestCount(), 1);
    const RecordedRequest put = *server.lastRequest();
    EXPECT_EQ(put.method, "PUT");
    // The id cus/7 must arrive as cus%2F7; a bare slash would split it into two path segments.
    EXPECT_EQ(put.path, "/customers/cus%2F7");
    EXPECT_EQ(put.body, R"({"name":"Grace Njeri","notes":"Pays on Fridays"})");
}

TEST_F(CustomerFormsTest, TheHeaderBandIsTintedRightAcross)
{
    QPointer<CustomerDialog> dialog = openDialog(grace());
    customers::DialogHeader* header = named<customers::DialogHeader>(dialog, QStringLiteral("dialogHeader"));
    const QImage band = header->grab().toImage();
    // Below the rounded corners, beside the title and clear of the close button.
    const QColor ground(0xF0, 0xFD, 0xF4);
    // Two points far apart are sampled, one right of the title at mid height and one near the
    // bottom left corner, so a tint that covers only part of the band fails.
    EXPECT_EQ(band.pixelColor(header->width() * 3 / 4, header->height() / 2).rgb(), ground.rgb());
    EXPECT_EQ(band.pixelColor(4, header->height() - 4).rgb(), ground.rgb());
}

// A name of spaces counts as blank, but the error stays hidden while typing and shows only once a
// save is tried.
TEST_F(CustomerFormsTest, ABlankNameIsRefusedOnSubmitOnly)
{
    QPointer<CustomerDialog> dialog = openDialog(std::nullopt);
    EXPECT_FALSE(nameError(form(dialog))->isVisible());
    QTest::keyClicks(form(dialog)->nameEdit(), QStringLiteral("   "));
    EXPECT_FALSE(nameError(form(dialog))->isVisible());
    saveButton(dialog)->click();
    EXPECT_TRUE(nameError(form(dialog))->isVisible());
    EXPECT_EQ(nameError(form(dialog))->text(), QStringLiteral("Name is required"));
    // A request that should not happen cannot be waited for, so the loop runs a while to give a
    // stray one time to arrive.
    spinFor(100ms);
    EXPECT_EQ(server.requestCount(), 0);
    EXPECT_FALSE(saveSlot(dialog)->isBusy());
}

TEST_F(CustomerFormsTest, FailuresStayInTheBannerWithTheTypedValuesAndANewSaveClearsIt)
{
    // The delay keeps the save in flight while the buttons are checked.
    server.on("POST", "/customers", Reply::json(Json{{"message", "A customer with this email exists"}}, 422).after(150ms));
    QPointer<CustomerDialog> dialog = openDialog(std::nullopt);
    QTest::keyClicks(form(dialog)->nameEdit(), QStringLiteral("Ann"));
    saveButton(dialog)->click();
    // Cancel and close stay usable while the save runs.
    EXPECT_TRUE(cancelButton(dialog)->isEnabled() && cancelButton(dialog)->isTappable());
    EXPECT_TRUE(closeButton(dialog)->isEnabled() && closeButton(dialog)->isTappable());
    ASSERT_TRUE(spinUntil([&] { return banner(dialog)->isVisible(); }));
    EXPECT_EQ(banner(dialog)->text(), QStringLiteral("A customer with this email exists"));
    EXPECT_FALSE(saveSlot(dialog)->isBusy());
    EXPECT_EQ(form(dialog)->nameEdit()->text(), QStringLiteral("Ann"));

    saveButton(dialog)->click();
    // Checked straight after the click, before the second delayed reply can bring the banner back.
    // It also makes the next wait meaningful, since the banner has to appear anew.
    EXPECT_FALSE(banner(dialog)->isVisible()) << "a new save clears the banner first";
    ASSERT_TRUE(spinUntil([&] { return banner(dialog)->isVisible(); }));

    // Nothing is expected to listen on port 1, so the connection fails without a reply. With no
    // server message to quote, the dialog falls back on its own wording.
    ApiConfig::setBaseUrlForTesting(QStringLiteral("http://127.0.0.1:1/api/v1"));
    saveButton(dialog)->click();
    ASSERT_TRUE(spinUntil([&] { return banner(dialog)->isVisible(); }));
    EXPECT_EQ(banner(dialog)->text(), QStringLiteral("Failed to save customer."));
}

// The save outlives its dialog: cancelling closes the form but does not take back the request, so
// the callback and the pick list reload must still follow a success, in the same order.
TEST_F(CustomerFormsTest, ADialogClosedMidSaveStillRefreshes)
{
    // The 200 ms leave time for the cancel to close the dialog before the reply comes.
    server.on("POST", "/customers", Reply::json(Json{{"id", "cus_9"}}, 201).after(200ms));
    watchPickList();
    QPointer<CustomerDialog> dialog = openDialog(std::nullopt);
    QTest::keyClicks(form(dialog)->nameEdit(), QStringLiteral("Ann"));
    saveButton(dialog)->click();
    cancelButton(dialog)->click();
    ASSERT_TRUE(spinUntil([&] { flushDeletes(); return dialog.isNull(); }));
    ASSERT_TRUE(spinUntil([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (QStringList{"on-saved", "pick-list"}));
    EXPECT_TRUE(barText().isEmpty());
}

// Once the dialog is closed its banner can no longer be seen, so the server's message has to move
// to the message bar.
TEST_F(CustomerFormsTest, ADialogClosedMidSaveReportsItsFailureInTheRedBar)
{
    server.on("POST", "/customers", Reply::json(Json{{"message", "Duplicate customer"}}, 409).after(200ms));
    QPointer<CustomerDialog> dialog = openDialog(std::nullopt);
    QTest::keyClicks(form(dialog)->nameEdit(), QStringLiteral("Ann"));
    saveButton(dialog)->click();
    QTest::mouseClick(closeButton(dialog), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return !barText().isEmpty(); }));
    EXPECT_EQ(barText(), QStringLiteral("Duplicate customer"));
    EXPECT_EQ(barKind(), MessageKind::Error);
    EXPECT_TRUE(order.isEmpty()) << "a failure refreshes nothing";
}

class AddCustomerTabTest : public CustomerFormsTest {
protected:
    AddCustomerTab* openTab()
    {
        // Starting from "add" gives the section checks their meaning: reading "customers" later
        // proves that the tab moved, and reading "add" that it stayed.
        appState().customersSectionProvider.set(QStringLiteral("add"));
        return place(new AddCustomerTab);
    }
};

// Unlike the dialog, the tab confirms a success in the bar, using the trimmed name, and locks
// Cancel while the save runs.
TEST_F(AddCustomerTabTest, SuccessRefreshesBothQueriesGoesBackAndSaysAdded)
{
    server.on("POST", "/customers", Reply::json(Json{{"id", "cus_9"}}, 201).after(150ms));
    // Subscribed before watchPickList(), whose final clear also drops whatever the list logged up
    // to then.
    Subscription list = appState().customersListProvider.subscribe([this] {
        if (appState().customersListProvider.get().isLoading())
            order << "list";
    });
    watchPickList();
    QPointer<AddCustomerTab> tab = openTab();
    QTest::keyClicks(form(tab)->nameEdit(), QStringLiteral("  Wanjiku Mwangi "));
    // The cast relies on the address editor being a single-line QLineEdit here; any other type
    // would give null.
    QTest::keyClicks(qobject_cast<QLineEdit*>(addressEdit(form(tab))), QStringLiteral("Moi Avenue"));
    addButton(tab)->click();
    EXPECT_TRUE(addSlot(tab)->isBusy());
    EXPECT_FALSE(cancelButton(tab)->isEnabled()) << "Cancel waits for the save";
    ASSERT_TRUE(spinUntil([&] { return barText() == QStringLiteral("Wanjiku Mwangi added"); }));
    EXPECT_EQ(barKind(), MessageKind::Confirm);
    EXPECT_EQ(appState().customersSectionProvider.get(), QStringLiteral("customers"));
    EXPECT_EQ(requests("POST", "/customers")[0].body, R"({"name":"Wanjiku Mwangi","address":"Moi Avenue"})");
    ASSERT_TRUE(spinUntil([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (QStringList{"list", "pick-list"}));
}

// Runs two failures in a row on one tab: first no reply at all, which gives the tab's own wording,
// then a 422 whose text is shown as sent.
TEST_F(AddCustomerTabTest, FailuresKeepTheFormAndTheSection)
{
    QPointer<AddCustomerTab> tab = openTab();
    QTest::keyClicks(form(tab)->nameEdit(), QStringLiteral("Ann"));
    ApiConfig::setBaseUrlForTesting(QStringLiteral("http://127.0.0.1:1/api/v1"));
    addButton(tab)->click();
    ASSERT_TRUE(spinUntil([&] { return banner(tab)->isVisible(); }));
    EXPECT_EQ(banner(tab)->text(), QStringLiteral("Failed to add customer."));
    EXPECT_TRUE(cancelButton(tab)->isEnabled());
    EXPECT_EQ(form(tab)->nameEdit()->text(), QStringLiteral("Ann"));
    EXPECT_EQ(appState().customersSectionProvider.get(), QStringLiteral("add"));

    // The same tab reaches the server again after this, so the base URL has to be read for each
    // request and not kept from when the tab was built.
    ApiConfig::setBaseUrlForTesting(server.baseUrl());
    server.on("POST", "/customers", Reply::json(Json{{"error_message", "Invalid KRA PIN"}}, 422));
    addButton(tab)->click();
    // Waits for the text and not for visibility, because the banner from the first failure may
    // still be showing. The message sits under error_message here, where the dialog tests use
    // message, so both keys must be understood.
    ASSERT_TRUE(spinUntil([&] { return banner(tab)->text() == QStringLiteral("Invalid KRA PIN"); }));
}

// The refused submit leaves Cancel usable, and cancelling returns to the list without a request
// having been sent.
TEST_F(AddCustomerTabTest, CancelGoesBackToTheListAndABlankNameSendsNothing)
{
    QPointer<AddCustomerTab> tab = openTab();
    addButton(tab)->click();
    EXPECT_EQ(nameError(form(tab))->text(), QStringLiteral("Name is required"));
    spinFor(50ms);
    EXPECT_EQ(server.requestCount(), 0);
    cancelButton(tab)->click();
    EXPECT_EQ(appState().customersSectionProvider.get(), QStringLiteral("customers"));
}

} // namespace
} // namespace orv::test

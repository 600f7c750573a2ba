// The customer dialog and the add tab: what they send where, their checks, their failures, and
// what happens when a save ends after its form closed.
#include "customers_fixture.h"

#include "screens/customers/add_customer_tab.h"
#include "screens/customers/customer_dialog.h"
#include "screens/customers/customer_form.h"
#include "screens/customers/dialog_parts.h"
#include "services/api_config.h"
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

class CustomerFormsTest : public CustomersTest {
protected:
    CustomerDialog* openDialog(std::optional<ApiCustomer> customer)
    {
        host = place(new QWidget);
        return CustomerDialog::open(host, std::move(customer), [this] { order << "on-saved"; });
    }
    void watchPickList()
    {
        pickList = appState().allCustomersProvider.subscribe([this] {
            if (appState().allCustomersProvider.get().isLoading())
                order << "pick-list";
        });
        ASSERT_TRUE(spinUntil([&] { return !appState().allCustomersProvider.get().isLoading(); }));
        order.clear();
    }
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
    Subscription pickList;
};

TEST_F(CustomerFormsTest, CreatePostsTheBodyThenRunsOnSavedThenThePickListThenCloses)
{
    server.on("POST", "/customers", Reply::json(Json{{"id", "cus_9"}}, 201));
    watchPickList();
    QPointer<CustomerDialog> dialog = openDialog(std::nullopt);
    EXPECT_EQ(dialog->title(), QStringLiteral("Add Customer"));
    EXPECT_EQ(dialog->saveButton()->label(), QStringLiteral("Create Customer"));
    QTest::keyClicks(dialog->form()->nameEdit(), QStringLiteral("  Ann  "));
    QTest::keyClicks(dialog->form()->phoneEdit(), QStringLiteral("0722 000 111"));
    QTest::keyClicks(dialog->form()->emailEdit(), QStringLiteral("   "));
    dialog->saveButton()->click();
    EXPECT_TRUE(dialog->saveSlot()->isBusy());
    ASSERT_TRUE(spinUntil([&] { flushDeletes(); return dialog.isNull(); }));
    const auto posts = requests("POST", "/customers");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].body, R"({"name":"Ann","email":"","phone":"0722 000 111"})");
    ASSERT_TRUE(spinUntil([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (QStringList{"on-saved", "pick-list"}));
    EXPECT_TRUE(barText().isEmpty()) << "no confirmation for the dialog";
}

TEST_F(CustomerFormsTest, EditPutsTheWholeBodyToTheEncodedId)
{
    server.onPrefix("PUT", "/customers/", Reply::json(Json::object()));
    QPointer<CustomerDialog> dialog = openDialog(grace());
    EXPECT_EQ(dialog->title(), QStringLiteral("Edit Customer"));
    EXPECT_EQ(dialog->saveButton()->label(), QStringLiteral("Update Customer"));
    EXPECT_EQ(dialog->form()->nameEdit()->text(), QStringLiteral("Grace Njeri"));
    dialog->form()->emailEdit()->clear(); // an emptied e-mail is not sent at all
    dialog->saveButton()->click();
    ASSERT_TRUE(spinUntil([&] { flushDeletes(); return dialog.isNull(); }));
    ASSERT_EQ(server.requestCount(), 1);
    const RecordedRequest put = *server.lastRequest();
    EXPECT_EQ(put.method, "PUT");
    EXPECT_EQ(put.path, "/customers/cus%2F7");
    EXPECT_EQ(put.body, R"({"name":"Grace Njeri","notes":"Pays on Fridays"})");
}

TEST_F(CustomerFormsTest, TheHeaderBandIsTintedRightAcross)
{
    QPointer<CustomerDialog> dialog = openDialog(grace());
    customers::DialogHeader* header = dialog->header();
    const QImage band = header->grab().toImage();
    // Below the rounded corners, beside the title and clear of the close button.
    const QColor ground(0xF0, 0xFD, 0xF4);
    EXPECT_EQ(band.pixelColor(header->width() * 3 / 4, header->height() / 2).rgb(), ground.rgb());
    EXPECT_EQ(band.pixelColor(4, header->height() - 4).rgb(), ground.rgb());
}

TEST_F(CustomerFormsTest, ABlankNameIsRefusedOnSubmitOnly)
{
    QPointer<CustomerDialog> dialog = openDialog(std::nullopt);
    EXPECT_FALSE(dialog->form()->nameError()->isVisible());
    QTest::keyClicks(dialog->form()->nameEdit(), QStringLiteral("   "));
    EXPECT_FALSE(dialog->form()->nameError()->isVisible());
    dialog->saveButton()->click();
    EXPECT_TRUE(dialog->form()->nameError()->isVisible());
    EXPECT_EQ(dialog->form()->nameError()->text(), QStringLiteral("Name is required"));
    spinFor(100ms);
    EXPECT_EQ(server.requestCount(), 0);
    EXPECT_FALSE(dialog->saveSlot()->isBusy());
}

TEST_F(CustomerFormsTest, FailuresStayInTheBannerWithTheTypedValuesAndANewSaveClearsIt)
{
    server.on("POST", "/customers", Reply::json(Json{{"message", "A customer with this email exists"}}, 422).after(150ms));
    QPointer<CustomerDialog> dialog = openDialog(std::nullopt);
    QTest::keyClicks(dialog->form()->nameEdit(), QStringLiteral("Ann"));
    dialog->saveButton()->click();
    // Cancel and close stay usable while the save runs.
    EXPECT_TRUE(dialog->cancelButton()->isEnabled() && dialog->cancelButton()->isTappable());
    EXPECT_TRUE(dialog->closeButton()->isEnabled() && dialog->closeButton()->isTappable());
    ASSERT_TRUE(spinUntil([&] { return dialog->banner()->isVisible(); }));
    EXPECT_EQ(dialog->banner()->text(), QStringLiteral("A customer with this email exists"));
    EXPECT_FALSE(dialog->saveSlot()->isBusy());
    EXPECT_EQ(dialog->form()->nameEdit()->text(), QStringLiteral("Ann"));

    dialog->saveButton()->click();
    EXPECT_FALSE(dialog->banner()->isVisible()) << "a new save clears the banner first";
    ASSERT_TRUE(spinUntil([&] { return dialog->banner()->isVisible(); }));

    ApiConfig::setBaseUrlForTesting(QStringLiteral("http://127.0.0.1:1/api/v1"));
    dialog->saveButton()->click();
    ASSERT_TRUE(spinUntil([&] { return dialog->banner()->isVisible(); }));
    EXPECT_EQ(dialog->banner()->text(), QStringLiteral("Failed to save customer."));
}

TEST_F(CustomerFormsTest, ADialogClosedMidSaveStillRefreshes)
{
    server.on("POST", "/customers", Reply::json(Json{{"id", "cus_9"}}, 201).after(200ms));
    watchPickList();
    QPointer<CustomerDialog> dialog = openDialog(std::nullopt);
    QTest::keyClicks(dialog->form()->nameEdit(), QStringLiteral("Ann"));
    dialog->saveButton()->click();
    dialog->cancelButton()->click();
    ASSERT_TRUE(spinUntil([&] { flushDeletes(); return dialog.isNull(); }));
    ASSERT_TRUE(spinUntil([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (QStringList{"on-saved", "pick-list"}));
    EXPECT_TRUE(barText().isEmpty());
}

TEST_F(CustomerFormsTest, ADialogClosedMidSaveReportsItsFailureInTheRedBar)
{
    server.on("POST", "/customers", Reply::json(Json{{"message", "Duplicate customer"}}, 409).after(200ms));
    QPointer<CustomerDialog> dialog = openDialog(std::nullopt);
    QTest::keyClicks(dialog->form()->nameEdit(), QStringLiteral("Ann"));
    dialog->saveButton()->click();
    QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return !barText().isEmpty(); }));
    EXPECT_EQ(barText(), QStringLiteral("Duplicate customer"));
    EXPECT_EQ(barKind(), MessageKind::Error);
    EXPECT_TRUE(order.isEmpty()) << "a failure refreshes nothing";
}

class AddCustomerTabTest : public CustomerFormsTest {
protected:
    AddCustomerTab* openTab()
    {
        appState().customersSectionProvider.set(QStringLiteral("add"));
        return place(new AddCustomerTab);
    }
};

TEST_F(AddCustomerTabTest, SuccessRefreshesBothQueriesGoesBackAndSaysAdded)
{
    server.on("POST", "/customers", Reply::json(Json{{"id", "cus_9"}}, 201).after(150ms));
    Subscription list = appState().customersListProvider.subscribe([this] {
        if (appState().customersListProvider.get().isLoading())
            order << "list";
    });
    watchPickList();
    QPointer<AddCustomerTab> tab = openTab();
    QTest::keyClicks(tab->form()->nameEdit(), QStringLiteral("  Wanjiku Mwangi "));
    QTest::keyClicks(qobject_cast<QLineEdit*>(tab->form()->addressEdit()), QStringLiteral("Moi Avenue"));
    tab->addButton()->click();
    EXPECT_TRUE(tab->addSlot()->isBusy());
    EXPECT_FALSE(tab->cancelButton()->isEnabled()) << "Cancel waits for the save";
    ASSERT_TRUE(spinUntil([&] { return barText() == QStringLiteral("Wanjiku Mwangi added"); }));
    EXPECT_EQ(barKind(), MessageKind::Confirm);
    EXPECT_EQ(appState().customersSectionProvider.get(), QStringLiteral("customers"));
    EXPECT_EQ(requests("POST", "/customers")[0].body, R"({"name":"Wanjiku Mwangi","address":"Moi Avenue"})");
    ASSERT_TRUE(spinUntil([&] { return order.size() == 2; }));
    EXPECT_EQ(order, (QStringList{"list", "pick-list"}));
}

TEST_F(AddCustomerTabTest, FailuresKeepTheFormAndTheSection)
{
    QPointer<AddCustomerTab> tab = openTab();
    QTest::keyClicks(tab->form()->nameEdit(), QStringLiteral("Ann"));
    ApiConfig::setBaseUrlForTesting(QStringLiteral("http://127.0.0.1:1/api/v1"));
    tab->addButton()->click();
    ASSERT_TRUE(spinUntil([&] { return tab->banner()->isVisible(); }));
    EXPECT_EQ(tab->banner()->text(), QStringLiteral("Failed to add customer."));
    EXPECT_TRUE(tab->cancelButton()->isEnabled());
    EXPECT_EQ(tab->form()->nameEdit()->text(), QStringLiteral("Ann"));
    EXPECT_EQ(appState().customersSectionProvider.get(), QStringLiteral("add"));

    ApiConfig::setBaseUrlForTesting(server.baseUrl());
    server.on("POST", "/customers", Reply::json(Json{{"error_message", "Invalid KRA PIN"}}, 422));
    tab->addButton()->click();
    ASSERT_TRUE(spinUntil([&] { return tab->banner()->text() == QStringLiteral("Invalid KRA PIN"); }));
}

TEST_F(AddCustomerTabTest, CancelGoesBackToTheListAndABlankNameSendsNothing)
{
    QPointer<AddCustomerTab> tab = openTab();
    tab->addButton()->click();
    EXPECT_EQ(tab->form()->nameError()->text(), QStringLiteral("Name is required"));
    spinFor(50ms);
    EXPECT_EQ(server.requestCount(), 0);
    tab->cancelButton()->click();
    EXPECT_EQ(appState().customersSectionProvider.get(), QStringLiteral("customers"));
}

} // namespace
} // namespace orv::test

// The logins tab and the credentials dialog against the loopback service.
#include "customers_fixture.h"

#include "support/log_capture.h"

#include "screens/customers/customer_logins_tab.h"
#include "screens/customers/dialog_parts.h"
#include "screens/customers/login_credentials_dialog.h"
#include "services/api_config.h"
#include "widgets/busy_slot.h"
#include "widgets/debounced_search_field.h"
#include "widgets/doc_table.h"
#include "widgets/form_banner.h"
#include "widgets/list_state_view.h"
#include "widgets/pager.h"
#include "widgets/password_field.h"
#include "widgets/primary_button.h"
#include "widgets/primary_button.h"
#include "widgets/tap_button.h"
#include "widgets/text_button.h"
#include "support/find_named.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>

#include <chrono>
#include <mutex>

using namespace std::chrono_literals;

namespace orv::test {
namespace {

using customers::CustomerLoginsTab;
using customers::LoginCredentialsDialog;

// The list's parts, found by the names the list kit gives them.
QLabel* loginsCount(QObject* tab) { return named<QLabel>(tab, QStringLiteral("loginsCount")); }
ListStateView* loginsState(QObject* tab) { return named<ListStateView>(tab, QStringLiteral("loginsState")); }
DocTable* loginsTable(QObject* tab) { return named<DocTable>(tab, QStringLiteral("loginsTable")); }
Pager* loginsPager(QObject* tab) { return named<Pager>(tab, QStringLiteral("loginsPager")); }

class CustomerLoginsTest : public CustomersTest {
protected:
    CustomerLoginsTab* openTab()
    {
        tab = place(new CustomerLoginsTab);
        EXPECT_TRUE(spinUntil([&] { return loginsState(tab)->state() != ListStateView::State::Loading; }));
        return tab;
    }
    LoginCredentialsDialog* openDialog(const ApiCustomer& customer)
    {
        host = place(new QWidget);
        return LoginCredentialsDialog::open(host, customer);
    }
    static ApiCustomer ann(std::optional<QString> email = std::nullopt)
    {
        ApiCustomer c;
        c.id = QStringLiteral("cus_1");
        c.name = QStringLiteral("Ann Wekesa");
        c.email = std::move(email);
        return c;
    }

    QPointer<CustomerLoginsTab> tab;
    QPointer<QWidget> host;
};

TEST_F(CustomerLoginsTest, ItsOwnPageOfTwentyWithTheTotal)
{
    for (int i = 4; i <= 45; ++i)
        customers.push_back(customerJson(i));
    openTab();
    auto gets = requests("GET", "/customers/logins");
    ASSERT_EQ(gets.size(), 1u);
    EXPECT_EQ(gets[0].queryItems, (std::vector<std::pair<std::string, std::string>>{{"page", "1"}, {"page_size", "20"}}));
    EXPECT_EQ(loginsCount(tab)->text(), QStringLiteral("45 customers"));
    EXPECT_EQ(loginsTable(tab)->rowCount(), 20);
    EXPECT_EQ(loginsPager(tab)->text(), QStringLiteral("Page 1 of 3"));
    emit loginsPager(tab)->pageRequested(3);
    ASSERT_TRUE(spinUntil([&] { return loginsTable(tab)->rowCount() == 5; }));
    EXPECT_EQ(tab->key().page, 3);
    EXPECT_EQ(appState().customersPageProvider.get(), 1) << "the list's page is not the tab's";
}

TEST_F(CustomerLoginsTest, TheClearButtonActsAtOnceAndCancelsAPendingSearch)
{
    openTab();
    EXPECT_FALSE(tab->clearButton()->isVisible());
    QTest::keyClicks(tab->searchField(), QStringLiteral("Customer 2"));
    EXPECT_FALSE(tab->clearButton()->isVisible()) << "shown only once a search is applied";
    ASSERT_TRUE(spinUntil([&] { return tab->key().search == QStringLiteral("Customer 2"); }));
    ASSERT_TRUE(spinUntil([&] { return loginsTable(tab)->rowCount() == 1; }));
    EXPECT_TRUE(tab->clearButton()->isVisible());

    // Typing again, then clearing before the delay is over: only the empty search goes out.
    QTest::keyClicks(tab->searchField(), QStringLiteral("9"));
    ASSERT_TRUE(tab->searchField()->isPending());
    const int before = count("GET", "/customers/logins");
    QTest::mouseClick(tab->clearButton(), Qt::LeftButton);
    EXPECT_TRUE(tab->searchField()->text().isEmpty());
    EXPECT_FALSE(tab->searchField()->isPending());
    EXPECT_EQ(tab->key().search, QString());
    EXPECT_EQ(tab->key().page, 1);
    spinFor(500ms);
    const auto gets = requests("GET", "/customers/logins");
    ASSERT_EQ(int(gets.size()), before + 1);
    EXPECT_FALSE(hasParam(gets.back(), "search"));
    EXPECT_EQ(loginsTable(tab)->rowCount(), 3);
}

TEST_F(CustomerLoginsTest, EmptyTextsFollowTheAppliedSearch)
{
    openTab();
    QTest::keyClicks(tab->searchField(), QStringLiteral(" zz"));
    ASSERT_TRUE(spinUntil([&] { return loginsState(tab)->state() == ListStateView::State::Empty; }));
    EXPECT_EQ(loginsState(tab)->message(), QStringLiteral("No results for \" zz\""));
    customers = Json::array();
    QTest::mouseClick(tab->clearButton(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return loginsState(tab)->message() == QStringLiteral("No customers found."); }));
}

TEST_F(CustomerLoginsTest, RetryRefreshesTheFamily)
{
    server.on("GET", "/customers/logins", Reply::json(Json{{"message", "Service unavailable"}}, 503));
    openTab();
    EXPECT_EQ(loginsState(tab)->message(), QStringLiteral("Service unavailable"));
    EXPECT_TRUE(loginsCount(tab)->text().isEmpty());
    server.on("GET", "/customers/logins", Reply::json(Json{{"customers", customers}, {"total", 3}, {"page_size", 20}}));
    loginsState(tab)->retryButton()->click();
    ASSERT_TRUE(spinUntil([&] { return loginsState(tab)->state() == ListStateView::State::Content; }));
    EXPECT_EQ(count("GET", "/customers/logins"), 2);
}

TEST_F(CustomerLoginsTest, TheKeyOpensTheDialogForItsRow)
{
    openTab();
    const QRect r = loginsTable(tab)->iconRect(1, 3, 0);
    QTest::mouseClick(loginsTable(tab)->view()->viewport(), Qt::LeftButton, {}, r.center());
    auto* dialog = window.findChild<LoginCredentialsDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->customer().id, QStringLiteral("cus_2"));
}

TEST_F(CustomerLoginsTest, ChecksBothFieldsAtOnceAndStartsFromTheCustomersEmail)
{
    QPointer<LoginCredentialsDialog> dialog = openDialog(ann());
    EXPECT_TRUE(dialog->emailEdit()->text().isEmpty());
    EXPECT_TRUE(dialog->passwordEdit()->isObscured());
    // Focused inputs of this dialog take the violet edge, not the green one of other forms.
    for (QLineEdit* edit : {static_cast<QLineEdit*>(dialog->emailEdit()), static_cast<QLineEdit*>(dialog->passwordEdit())}) {
        edit->setFocus();
        ASSERT_TRUE(spinUntil([&] { return edit->hasFocus(); }));
        EXPECT_EQ(edit->grab().toImage().pixelColor(edit->width() / 2, 1).rgb(), QColor(0x7C, 0x3A, 0xED).rgb());
    }
    dialog->submitButton()->click();
    EXPECT_EQ(dialog->emailError()->text(), QStringLiteral("Email is required"));
    EXPECT_EQ(dialog->passwordError()->text(), QStringLiteral("Password is required"));
    QTest::keyClicks(dialog->emailEdit(), QStringLiteral("ann@duka.co.ke"));
    QTest::keyClicks(dialog->passwordEdit(), QStringLiteral("seven77"));
    dialog->submitButton()->click();
    EXPECT_FALSE(dialog->emailError()->isVisible());
    EXPECT_EQ(dialog->passwordError()->text(), QStringLiteral("Minimum 8 characters"));
    spinFor(50ms);
    EXPECT_EQ(server.requestCount(), 0);

    dialog->reject();
    flushDeletes();
    QPointer<LoginCredentialsDialog> withEmail = openDialog(ann(QStringLiteral("ann@x.ke")));
    EXPECT_EQ(withEmail->emailEdit()->text(), QStringLiteral("ann@x.ke"));
    EXPECT_EQ(withEmail->header()->findChild<QLabel*>(QStringLiteral("dialogSubtitle"))->text(), QStringLiteral("Ann Wekesa"));
}

TEST_F(CustomerLoginsTest, SuccessKeepsTheDialogOpenWithTheBannerAndAnEmptyPassword)
{
    server.on("POST", "/customers/login-registration", Reply::json(Json{{"message", "ok"}}, 201));
    QPointer<LoginCredentialsDialog> dialog = openDialog(ann(QStringLiteral("  ann@duka.co.ke ")));
    QTest::keyClicks(dialog->passwordEdit(), QStringLiteral("        ")); // eight blanks pass
    dialog->submitButton()->click();
    EXPECT_TRUE(dialog->submitSlot()->isBusy());
    ASSERT_TRUE(spinUntil([&] { return dialog->successBanner()->isVisible(); }));
    EXPECT_EQ(dialog->successBanner()->text(), QStringLiteral("Login credentials set successfully."));
    EXPECT_FALSE(dialog->errorBanner()->isVisible());
    EXPECT_TRUE(dialog->passwordEdit()->text().isEmpty());
    EXPECT_TRUE(dialog->isVisible());
    // The banner grows the dialog in a roomy window: the password field stays in full view.
    ASSERT_TRUE(spinUntil([&] {
        return dialog->passwordEdit()->visibleRegion().boundingRect() == dialog->passwordEdit()->rect();
    }));
    const auto posts = requests("POST", "/customers/login-registration");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].body, R"({"customer_id":"cus_1","email":"ann@duka.co.ke","password":"        "})");

    dialog->submitButton()->click();
    EXPECT_EQ(dialog->passwordError()->text(), QStringLiteral("Password is required"));
    spinFor(50ms);
    EXPECT_EQ(count("POST", "/customers/login-registration"), 1);
}

TEST_F(CustomerLoginsTest, FailuresAndANewRequestClearsBothBanners)
{
    const LogCapture log; // the passwords below must never reach a log line
    server.on("POST", "/customers/login-registration", Reply::json(Json{{"message", "ok"}}, 201));
    QPointer<LoginCredentialsDialog> dialog = openDialog(ann(QStringLiteral("ann@duka.co.ke")));
    QTest::keyClicks(dialog->passwordEdit(), QStringLiteral("correct horse"));
    dialog->submitButton()->click();
    ASSERT_TRUE(spinUntil([&] { return dialog->successBanner()->isVisible(); }));

    server.on("POST", "/customers/login-registration",
              Reply::json(Json{{"message", "Email already registered"}}, 409).after(150ms));
    QTest::keyClicks(dialog->passwordEdit(), QStringLiteral("another pass"));
    dialog->submitButton()->click();
    EXPECT_FALSE(dialog->successBanner()->isVisible());
    EXPECT_FALSE(dialog->errorBanner()->isVisible());
    ASSERT_TRUE(spinUntil([&] { return dialog->errorBanner()->isVisible(); }));
    EXPECT_EQ(dialog->errorBanner()->text(), QStringLiteral("Email already registered"));
    EXPECT_FALSE(dialog->successBanner()->isVisible());
    EXPECT_EQ(dialog->passwordEdit()->text(), QStringLiteral("another pass")) << "the typed values stay";

    ApiConfig::setBaseUrlForTesting(QStringLiteral("http://127.0.0.1:1/api/v1"));
    dialog->submitButton()->click();
    ASSERT_TRUE(spinUntil([&] { return dialog->errorBanner()->text() == QStringLiteral("Failed to set credentials."); }));
    EXPECT_FALSE(LogCapture::all().contains(QStringLiteral("correct horse")));
    EXPECT_FALSE(LogCapture::all().contains(QStringLiteral("another pass")));
}

} // namespace
} // namespace orv::test

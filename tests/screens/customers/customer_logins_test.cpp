// The logins tab and the credentials dialog against the loopback service.
#include "credentials_lookups.h"
#include "customers_fixture.h"

#include "support/log_capture.h"

#include "screens/customers/customer_logins_tab.h"
#include "screens/customers/dialog_parts.h"
#include "screens/customers/login_credentials_dialog.h"
#include "services/api_config.h"
#include "support/find_named.h"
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

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

#include <chrono>
#include <mutex>

using namespace std::chrono_literals;

namespace orv::test {
namespace {

using customers::CustomerLoginsTab;
using customers::LoginCredentialsDialog;

// The parts the tests reach, found by their object names.
TapButton* clearButton(customers::CustomerLoginsTab* w)
{
    return named<TapButton>(w, QStringLiteral("loginsSearchClear"));
}
DebouncedSearchField* searchField(customers::CustomerLoginsTab* w)
{
    return named<DebouncedSearchField>(w, QStringLiteral("loginsSearch"));
}

// The list's parts, found by the names the list kit gives them.
QLabel* loginsCount(QObject* tab) { return named<QLabel>(tab, QStringLiteral("loginsCount")); }
ListStateView* loginsState(QObject* tab) { return named<ListStateView>(tab, QStringLiteral("loginsState")); }
DocTable* loginsTable(QObject* tab) { return named<DocTable>(tab, QStringLiteral("loginsTable")); }
Pager* loginsPager(QObject* tab) { return named<Pager>(tab, QStringLiteral("loginsPager")); }

// Runs the tab or the dialog in the fixture's window, against the records the base fixture serves.
// Both members are QPointer because the window and the base TearDown delete what they point at; a
// pointer to a deleted widget then reads null instead of dangling.
class CustomerLoginsTest : public CustomersTest {
protected:
    // Returns once the first load has ended, whether in rows, an empty text or an error, so a test
    // must script the server and fill the list before it calls this. The check is an EXPECT
    // because an ASSERT cannot be used in a function that returns a value.
    CustomerLoginsTab* openTab()
    {
        tab = place(new CustomerLoginsTab);
        EXPECT_TRUE(spinUntil([&] { return loginsState(tab)->state() != ListStateView::State::Loading; }));
        return tab;
    }
    // The dialog opens over a bare widget and not over the tab, so the tab's own GET does not mix
    // with what the dialog sends; the test that expects zero requests depends on this.
    LoginCredentialsDialog* openDialog(const ApiCustomer& customer)
    {
        host = place(new QWidget);
        return LoginCredentialsDialog::open(host, customer);
    }
    // The text goes in as given, blanks included, which lets a test check the trimming; without an
    // argument the customer has no e-mail at all.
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
    // The fixture already holds customers 1 to 3, so this makes 45: two pages of 20 and a last one
    // of 5.
    for (int i = 4; i <= 45; ++i)
        customers.push_back(customerJson(i));
    openTab();
    auto gets = requests("GET", "/customers/logins");
    ASSERT_EQ(gets.size(), 1u);
    EXPECT_EQ(gets[0].queryItems, (std::vector<std::pair<std::string, std::string>>{{"page", "1"}, {"page_size", "20"}}));
    EXPECT_EQ(loginsCount(tab)->text(), QStringLiteral("45 customers"));
    EXPECT_EQ(loginsTable(tab)->rowCount(), 20);
    EXPECT_EQ(loginsPager(tab)->text(), QStringLiteral("Page 1 of 3"));
    // The signal is emitted directly in place of a click. Page 3 starts at index 40, which leaves
    // 5 rows.
    emit loginsPager(tab)->pageRequested(3);
    ASSERT_TRUE(spinUntil([&] { return loginsTable(tab)->rowCount() == 5; }));
    EXPECT_EQ(tab->key().page, 3);
    EXPECT_EQ(appState().customersPageProvider.get(), 1) << "the list's page is not the tab's";
}

// The credentials column keeps 100 px at every width, its heading whole in the small heading
// font and the key button inside it.
TEST_F(CustomerLoginsTest, TheCredentialsColumnIsAHundredPixelsWithItsHeadingWhole)
{
    openTab();
    DocTable* t = loginsTable(tab);
    ASSERT_GT(t->rowCount(), 0);
    QTableView* view = t->view();
    const QFont heading = view->horizontalHeader()->font();
    EXPECT_EQ(heading.pixelSize(), 10);
    EXPECT_EQ(heading.weight(), QFont::Bold);
    const QString title = QStringLiteral("CREDENTIALS");
    for (const int width : {640, 800, 1040, 1680}) {
        SCOPED_TRACE(width);
        tab->resize(width, 600);
        // Lets posted layout events run; without this the widths read next could belong to the
        // previous size.
        QCoreApplication::processEvents();
        EXPECT_EQ(view->columnWidth(3), 100);
        EXPECT_EQ(t->model()->headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(), title);
        // The header's style clips a title at the section's padding.
        EXPECT_LE(QFontMetrics(heading).horizontalAdvance(title), view->columnWidth(3) - 2 * t->headingPadX(3));
        const QRect cell = view->visualRect(t->model()->index(0, 3));
        EXPECT_TRUE(cell.contains(t->iconRect(0, 3, 0)));
    }
}

TEST_F(CustomerLoginsTest, TheClearButtonActsAtOnceAndCancelsAPendingSearch)
{
    openTab();
    EXPECT_FALSE(clearButton(tab)->isVisible());
    QTest::keyClicks(searchField(tab), QStringLiteral("Customer 2"));
    EXPECT_FALSE(clearButton(tab)->isVisible()) << "shown only once a search is applied";
    // Two waits, because the key changes when the delay ends and the rows only when the reply is
    // in. Of the three names only Customer 2 contains the text.
    ASSERT_TRUE(spinUntil([&] { return tab->key().search == QStringLiteral("Customer 2"); }));
    ASSERT_TRUE(spinUntil([&] { return loginsTable(tab)->rowCount() == 1; }));
    EXPECT_TRUE(clearButton(tab)->isVisible());

    // Typing again, then clearing before the delay is over: only the empty search goes out.
    QTest::keyClicks(searchField(tab), QStringLiteral("9"));
    // Proves that the delay is still running; if the search had already gone out, the click below
    // would have nothing to cancel.
    ASSERT_TRUE(searchField(tab)->isPending());
    const int before = count("GET", "/customers/logins");
    QTest::mouseClick(clearButton(tab), Qt::LeftButton);
    EXPECT_TRUE(searchField(tab)->text().isEmpty());
    EXPECT_FALSE(searchField(tab)->isPending());
    // Read without spinning first: the click itself must apply the empty search, with no delay of
    // its own.
    EXPECT_EQ(tab->key().search, QString());
    EXPECT_EQ(tab->key().page, 1);
    // Gives a timer that survived the click time to fire. Its search would add a second request
    // and break the count of before + 1.
    spinFor(500ms);
    const auto gets = requests("GET", "/customers/logins");
    ASSERT_EQ(int(gets.size()), before + 1);
    EXPECT_FALSE(hasParam(gets.back(), "search"));
    EXPECT_EQ(loginsTable(tab)->rowCount(), 3);
}

TEST_F(CustomerLoginsTest, EmptyTextsFollowTheAppliedSearch)
{
    openTab();
    // No name contains this text, so the reply has no rows. The leading blank must survive into
    // the message, which quotes the search as typed.
    QTest::keyClicks(searchField(tab), QStringLiteral(" zz"));
    ASSERT_TRUE(spinUntil([&] { return loginsState(tab)->state() == ListStateView::State::Empty; }));
    EXPECT_EQ(loginsState(tab)->message(), QStringLiteral("No results for \" zz\""));
    // With the records gone, the unfiltered request also comes back empty. The state is Empty
    // before the click as well, so the wait has to be on the message.
    customers = Json::array();
    QTest::mouseClick(clearButton(tab), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return loginsState(tab)->message() == QStringLiteral("No customers found."); }));
}

TEST_F(CustomerLoginsTest, RetryRefreshesTheFamily)
{
    // Takes the place of the fixture's handler for this path, and has to be there before the tab
    // sends its first request.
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
    // Rows count from 0, so row 1 is cus_2. The click goes to the viewport because that is the
    // widget that receives an item view's mouse events, and the icon's rectangle is in its
    // coordinates.
    const QRect r = loginsTable(tab)->iconRect(1, 3, 0);
    QTest::mouseClick(loginsTable(tab)->view()->viewport(), Qt::LeftButton, {}, r.center());
    auto* dialog = window.findChild<LoginCredentialsDialog*>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->customer().id, QStringLiteral("cus_2"));
}

TEST_F(CustomerLoginsTest, ChecksBothFieldsAtOnceAndStartsFromTheCustomersEmail)
{
    QPointer<LoginCredentialsDialog> dialog = openDialog(ann());
    EXPECT_TRUE(emailEdit(dialog)->text().isEmpty());
    EXPECT_TRUE(passwordEdit(dialog)->isObscured());
    // Focused inputs of this dialog take the violet edge, not the green one of other forms.
    for (QLineEdit* edit : {static_cast<QLineEdit*>(emailEdit(dialog)), static_cast<QLineEdit*>(passwordEdit(dialog))}) {
        edit->setFocus();
        ASSERT_TRUE(spinUntil([&] { return edit->hasFocus(); }));
        // Samples the middle of the width, one pixel down from the top, where the edge is painted.
        // The wait for focus above matters because the edge's colour depends on it.
        EXPECT_EQ(edit->grab().toImage().pixelColor(edit->width() / 2, 1).rgb(), QColor(0x7C, 0x3A, 0xED).rgb());
    }
    submitButton(dialog)->click();
    EXPECT_EQ(emailError(dialog)->text(), QStringLiteral("Email is required"));
    EXPECT_EQ(passwordError(dialog)->text(), QStringLiteral("Password is required"));
    QTest::keyClicks(emailEdit(dialog), QStringLiteral("ann@duka.co.ke"));
    // Seven characters, one short of the minimum. With the e-mail now filled in, its error must go
    // while the password's changes from missing to too short.
    QTest::keyClicks(passwordEdit(dialog), QStringLiteral("seven77"));
    submitButton(dialog)->click();
    EXPECT_FALSE(emailError(dialog)->isVisible());
    EXPECT_EQ(passwordError(dialog)->text(), QStringLiteral("Minimum 8 characters"));
    // Lets the event loop run, so that a request sent in spite of the errors could reach the
    // server before the count is read.
    spinFor(50ms);
    EXPECT_EQ(server.requestCount(), 0);

    dialog->reject();
    flushDeletes();
    QPointer<LoginCredentialsDialog> withEmail = openDialog(ann(QStringLiteral("ann@x.ke")));
    EXPECT_EQ(emailEdit(withEmail)->text(), QStringLiteral("ann@x.ke"));
    EXPECT_EQ(header(withEmail)->findChild<QLabel*>(QStringLiteral("dialogSubtitle"))->text(), QStringLiteral("Ann Wekesa"));
}

TEST_F(CustomerLoginsTest, SuccessKeepsTheDialogOpenWithTheBannerAndAnEmptyPassword)
{
    server.on("POST", "/customers/login-registration", Reply::json(Json{{"message", "ok"}}, 201));
    QPointer<LoginCredentialsDialog> dialog = openDialog(ann(QStringLiteral("  ann@duka.co.ke ")));
    QTest::keyClicks(passwordEdit(dialog), QStringLiteral("        ")); // eight blanks pass
    submitButton(dialog)->click();
    // Checked straight after the click: the reply is not handled until the event loop runs again
    // in the wait below.
    EXPECT_TRUE(submitSlot(dialog)->isBusy());
    ASSERT_TRUE(spinUntil([&] { return successBanner(dialog)->isVisible(); }));
    EXPECT_EQ(successBanner(dialog)->text(), QStringLiteral("Login credentials set successfully."));
    EXPECT_FALSE(errorBanner(dialog)->isVisible());
    EXPECT_TRUE(passwordEdit(dialog)->text().isEmpty());
    EXPECT_TRUE(dialog->isVisible());
    // The banner grows the dialog in a roomy window: the password field stays in full view.
    ASSERT_TRUE(spinUntil([&] {
        return passwordEdit(dialog)->visibleRegion().boundingRect() == passwordEdit(dialog)->rect();
    }));
    const auto posts = requests("POST", "/customers/login-registration");
    ASSERT_EQ(posts.size(), 1u);
    // Compared as raw text, so the order of the keys counts too. The e-mail has lost its outer
    // blanks and the password has kept its eight.
    EXPECT_EQ(posts[0].body, R"({"customer_id":"cus_1","email":"ann@duka.co.ke","password":"        "})");

    // The success emptied the password, so this second click must stop at the field check and the
    // POST count stays at 1.
    submitButton(dialog)->click();
    EXPECT_EQ(passwordError(dialog)->text(), QStringLiteral("Password is required"));
    spinFor(50ms);
    EXPECT_EQ(count("POST", "/customers/login-registration"), 1);
}

TEST_F(CustomerLoginsTest, FailuresAndANewRequestClearsBothBanners)
{
    const LogCapture log; // the passwords below must never reach a log line
    server.on("POST", "/customers/login-registration", Reply::json(Json{{"message", "ok"}}, 201));
    QPointer<LoginCredentialsDialog> dialog = openDialog(ann(QStringLiteral("ann@duka.co.ke")));
    QTest::keyClicks(passwordEdit(dialog), QStringLiteral("correct horse"));
    submitButton(dialog)->click();
    ASSERT_TRUE(spinUntil([&] { return successBanner(dialog)->isVisible(); }));

    // The hold of 150 ms keeps the reply away while the next checks see both banners hidden with
    // the request still running.
    server.on("POST", "/customers/login-registration",
              Reply::json(Json{{"message", "Email already registered"}}, 409).after(150ms));
    QTest::keyClicks(passwordEdit(dialog), QStringLiteral("another pass"));
    submitButton(dialog)->click();
    EXPECT_FALSE(successBanner(dialog)->isVisible());
    EXPECT_FALSE(errorBanner(dialog)->isVisible());
    ASSERT_TRUE(spinUntil([&] { return errorBanner(dialog)->isVisible(); }));
    EXPECT_EQ(errorBanner(dialog)->text(), QStringLiteral("Email already registered"));
    EXPECT_FALSE(successBanner(dialog)->isVisible());
    EXPECT_EQ(passwordEdit(dialog)->text(), QStringLiteral("another pass")) << "the typed values stay";

    // Nothing is expected to listen on this port, so there is no server message to show and the
    // dialog uses its own text. The same banner showed the 409 before, hence the wait is on the
    // text and not on visibility.
    ApiConfig::setBaseUrlForTesting(QStringLiteral("http://127.0.0.1:1/api/v1"));
    submitButton(dialog)->click();
    ASSERT_TRUE(spinUntil([&] { return errorBanner(dialog)->text() == QStringLiteral("Failed to set credentials."); }));
    EXPECT_FALSE(LogCapture::all().contains(QStringLiteral("correct horse")));
    EXPECT_FALSE(LogCapture::all().contains(QStringLiteral("another pass")));
}

} // namespace
} // namespace orv::test

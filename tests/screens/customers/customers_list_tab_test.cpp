// The customer list against the loopback service: what it asks for, how the search waits, what
// it shows for each state, and the delete flow.
#include "customers_fixture.h"

#include "screens/customers/customer_dialog.h"
#include "screens/customers/customer_rows.h"
#include "screens/customers/customers_list_tab.h"
#include "screens/customers/login_credentials_dialog.h"
#include "services/api_config.h"
#include "support/find_named.h"
#include "theme/icons.h"
#include "widgets/confirm_delete_dialog.h"
#include "widgets/debounced_search_field.h"
#include "widgets/doc_table.h"
#include "widgets/list_state_view.h"
#include "widgets/pager.h"
#include "widgets/primary_button.h"
#include "widgets/tap_button.h"
#include "widgets/text_button.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLabel>

#include <algorithm>
#include <chrono>

using namespace std::chrono_literals;

namespace orv::test {
namespace {

using customers::CustomerDialog;
using customers::CustomersListTab;
using customers::LoginCredentialsDialog;

// The parts the tests reach, found by their object names.
PrimaryButton* addButton(customers::CustomersListTab* w)
{
    return named<PrimaryButton>(w, QStringLiteral("addCustomerButton"));
}
// Overloaded on the dialog's type: the two dialogs name their cancel buttons differently, so the
// argument picks the right object name.
TextButton* cancelButton(customers::CustomerDialog* w)
{
    return named<TextButton>(w, QStringLiteral("customerDialogCancel"));
}
TextButton* cancelButton(customers::LoginCredentialsDialog* w)
{
    return named<TextButton>(w, QStringLiteral("credentialsCancel"));
}
TapButton* clearButton(customers::CustomersListTab* w)
{
    return named<TapButton>(w, QStringLiteral("customersSearchClear"));
}
DebouncedSearchField* searchField(customers::CustomersListTab* w)
{
    return named<DebouncedSearchField>(w, QStringLiteral("customersSearch"));
}

// The list's parts, found by the names the list kit gives them.
QLabel* customersCount(QObject* tab) { return named<QLabel>(tab, QStringLiteral("customersCount")); }
ListStateView* customersState(QObject* tab) { return named<ListStateView>(tab, QStringLiteral("customersState")); }
DocTable* customersTable(QObject* tab) { return named<DocTable>(tab, QStringLiteral("customersTable")); }
Pager* customersPager(QObject* tab) { return named<Pager>(tab, QStringLiteral("customersPager")); }

// Each test sets up its data first, through `customers`, a server reply or the app state, and then
// calls open(), because opening the tab already sends the first request. The helpers below read
// `tab`, so they work only after open().
class CustomersListTabTest : public CustomersTest {
protected:
    // Puts a new tab in the window and spins until its state leaves Loading. Content, Empty and
    // Error all end the wait, so a test that needs rows still has to check contentShown() or the
    // row count. A timeout is only an EXPECT, so the test goes on after it.
    CustomersListTab* open()
    {
        tab = place(new CustomersListTab);
        EXPECT_TRUE(spinUntil([&] { return customersState(tab)->state() != ListStateView::State::Loading; }));
        return tab;
    }
    // Replaces the served customers with n numbered from 1, so customer k sits at index k - 1.
    // Call it before open(), or the first reply is built from the old list.
    void fill(int n)
    {
        customers = Json::array();
        for (int i = 1; i <= n; ++i)
            customers.push_back(customerJson(i));
    }
    // Looks the dialog up afresh on each call and gives null when there is none. A closed dialog
    // that still waits for its deferred deletion is found too, hence the flushDeletes() calls
    // between two dialogs.
    ConfirmDeleteDialog* confirmDialog() const { return window.findChild<ConfirmDeleteDialog*>(); }
    // Clicks one action icon in column 4, with the row counted from 0 on the page shown. The click
    // goes to the viewport, since that is the widget that receives mouse events in a scrolling
    // view.
    void clickIcon(int row, int action)
    {
        const QRect r = customersTable(tab)->iconRect(row, 4, action);
        QTest::mouseClick(customersTable(tab)->view()->viewport(), Qt::LeftButton, {}, r.center());
    }
    // True only when the table is up; the loading, empty and error states all give false.
    bool contentShown() const { return customersState(tab)->state() == ListStateView::State::Content; }

    // Set by open(). It turns null if the tab is destroyed, so it cannot dangle.
    QPointer<CustomersListTab> tab;
};

// Covers the first request and how cells treat what is missing, what is empty and what looks like
// markup.
TEST_F(CustomersListTabTest, AsksForFiftyAndShowsDashesEmptyCellsAndLiteralNames)
{
    // A fourth customer after the three served by default. It has no "email" key at all but a
    // "phone" that is an empty string, and the two are shown differently: the missing one as a
    // dash, the empty one as an empty cell.
    customers.push_back(Json{{"id", "cus_x"}, {"name", "<b>x</b>"}, {"phone", ""}});
    open();
    const auto gets = requests("GET", "/customers");
    ASSERT_EQ(gets.size(), 1u);
    // The whole query is compared, so an extra parameter, such as an empty "search", would fail
    // here as well.
    EXPECT_EQ(gets[0].queryItems, (std::vector<std::pair<std::string, std::string>>{{"page", "1"}, {"page_size", "50"}}));
    ASSERT_TRUE(contentShown());
    ASSERT_EQ(customersTable(tab)->rowCount(), 4);
    EXPECT_EQ(customersCount(tab)->text(), QStringLiteral("4 of 4 customers"));
    EXPECT_EQ(customersTable(tab)->cellText(3, 0), QStringLiteral("<b>x</b>"));
    EXPECT_EQ(customersTable(tab)->cellText(3, 1), QStringLiteral("\u2014")); // no e-mail
    EXPECT_EQ(customersTable(tab)->cellText(3, 2), QString());                 // an empty phone
    EXPECT_EQ(customersTable(tab)->cellText(3, 3), QStringLiteral("\u2014"));
    EXPECT_EQ(customersTable(tab)->cellText(0, 1), QStringLiteral("c1@duka.co.ke"));
    // Four customers fit on one page of 50, so there is nothing to page through.
    EXPECT_FALSE(customersPager(tab)->isShown());
    const QImage shot = tab->grab().toImage();
    saveShot(shot, QStringLiteral("customers_list"));
}

// Starts on page 3 so that the search has to reset the page too, and checks that both changes
// together cost a single request.
TEST_F(CustomersListTabTest, ATypingBurstOnPage3IsOneFetchOfPage1AfterTheLastKey)
{
    // At 50 to a page, 130 customers leave 130 - 100 = 30 rows on page 3, which the row count
    // below confirms.
    fill(130);
    // Set before open(), so the very first request already asks for page 3.
    appState().customersPageProvider.set(3);
    open();
    ASSERT_EQ(customersTable(tab)->rowCount(), 30);
    // Drops the opening request, so the counts below cover the search alone.
    server.clearRequests();
    searchField(tab)->setFocus();
    QElapsedTimer sinceLastKey;
    // The parts add up to " Customer 1 ", with a space at each end to show whether the text is
    // trimmed on its way to the server.
    for (const QString& part : {QStringLiteral(" Cu"), QStringLiteral("st"), QStringLiteral("omer 1 ")}) {
        QTest::keyClicks(searchField(tab), part);
        // Restarted after every part, so in the end it measures from the last key and not from the
        // first.
        sinceLastKey.start();
        // The gap is shorter than the pause the field waits for, so every new part has to put the
        // fetch off again.
        spinFor(100ms);
    }
    // The loop ended with a 100 ms wait, so this brings the time since the last key to about 250
    // ms, still without a request.
    spinFor(150ms);
    EXPECT_EQ(count("GET", "/customers"), 0) << "asked before the pause";
    ASSERT_TRUE(spinUntil([&] { return count("GET", "/customers") == 1; }));
    // The time is read after the request was seen, so a slow machine can only make it longer; just
    // a fetch that came too early fails this.
    EXPECT_GE(sinceLastKey.elapsed(), 340);
    // Leaves room for a second fetch to turn up, for instance if the page reset and the new search
    // each sent one.
    spinFor(450ms);
    const auto gets = requests("GET", "/customers");
    ASSERT_EQ(gets.size(), 1u);
    EXPECT_EQ(param(gets[0], "page"), "1");
    EXPECT_EQ(param(gets[0], "page_size"), "50");
    EXPECT_EQ(param(gets[0], "search"), " Customer 1 "); // untrimmed
    EXPECT_EQ(appState().customersSearchProvider.get(), QStringLiteral(" Customer 1 "));
    EXPECT_EQ(appState().customersPageProvider.get(), 1);
}

// Clearing goes through the same wait as typing: the box and the button change at once, the
// request follows later.
TEST_F(CustomersListTabTest, TheClearButtonFollowsTheTextAndWaitsToo)
{
    open();
    EXPECT_FALSE(clearButton(tab)->isVisible());
    QTest::keyClicks(searchField(tab), QStringLiteral("Customer 2"));
    EXPECT_TRUE(clearButton(tab)->isVisible());
    // The count rises when the server gets the request, before the reply is drawn, so the wait
    // also asks for the content to be back. Two requests are the opening one and the search.
    ASSERT_TRUE(spinUntil([&] { return count("GET", "/customers") == 2 && contentShown(); }));
    EXPECT_EQ(customersTable(tab)->rowCount(), 1);

    QTest::mouseClick(clearButton(tab), Qt::LeftButton);
    EXPECT_TRUE(searchField(tab)->text().isEmpty());
    EXPECT_FALSE(clearButton(tab)->isVisible());
    // Shorter than the pause, so the count must still stand at 2.
    spinFor(250ms);
    EXPECT_EQ(count("GET", "/customers"), 2) << "the clear applied at once";
    ASSERT_TRUE(spinUntil([&] { return count("GET", "/customers") == 3; }));
    // With an empty box the parameter is left out altogether rather than sent with an empty value.
    EXPECT_FALSE(hasParam(requests("GET", "/customers").back(), "search"));
}

// The search lives in the app state and so outlasts the tab, while the box of a new tab is not
// filled from it.
TEST_F(CustomersListTabTest, BackOnTheTabTheBoxIsEmptyAndTheSearchStillApplied)
{
    appState().customersSearchProvider.set(QStringLiteral("Customer 3"));
    open();
    EXPECT_TRUE(searchField(tab)->text().isEmpty());
    EXPECT_EQ(param(requests("GET", "/customers").back(), "search"), "Customer 3");
    ASSERT_EQ(customersTable(tab)->rowCount(), 1);
    EXPECT_EQ(customersTable(tab)->cellText(0, 0), QStringLiteral("Customer 3"));
}

TEST_F(CustomersListTabTest, ANewPageShowsTheSpinnerARefreshKeepsTheTable)
{
    // 120 customers at 50 to a page make two full pages and one of 20, so "Page 1 of 3".
    fill(120);
    open();
    ASSERT_TRUE(contentShown());
    EXPECT_EQ(customersPager(tab)->text(), QStringLiteral("Page 1 of 3"));

    // The new reply holds one row instead of 50, which tells old content from new, and comes 300
    // ms late, so a look after 100 ms falls while the request is under way.
    server.on("GET", "/customers", Reply::json(Json{{"customers", Json::array({customerJson(9)})}, {"total", 120}, {"page_size", 50}}).after(300ms));
    // Asks again for the same page and search, which is what sets a refresh apart from the page
    // change below.
    appState().customersListProvider.invalidate();
    spinFor(100ms);
    EXPECT_TRUE(contentShown()) << "a refresh keeps what is shown";
    EXPECT_EQ(customersTable(tab)->rowCount(), 50);
    ASSERT_TRUE(spinUntil([&] { return customersTable(tab)->rowCount() == 1; }));

    // Raises the pager's signal directly, as a request for page 2. This time the old rows belong
    // to another page, so they give way to the spinner and the count is emptied.
    emit customersPager(tab)->pageRequested(2);
    spinFor(100ms);
    EXPECT_EQ(customersState(tab)->state(), ListStateView::State::Loading);
    EXPECT_TRUE(customersCount(tab)->text().isEmpty());
    // The slow reply set above is still in place and answers page 2 as well, so only the return of
    // the content is checked, not its rows.
    ASSERT_TRUE(spinUntil([&] { return contentShown(); }));
}

TEST_F(CustomersListTabTest, AFailureShowsItsTextAndRetryFetchesAgain)
{
    // The error view takes its text from the "message" in the body of the 500.
    server.on("GET", "/customers", Reply::json(Json{{"message", "Database unavailable"}}, 500));
    open();
    EXPECT_EQ(customersState(tab)->state(), ListStateView::State::Error);
    EXPECT_EQ(customersState(tab)->message(), QStringLiteral("Database unavailable"));
    EXPECT_TRUE(customersCount(tab)->text().isEmpty());
    // Put in place before the retry and held back 200 ms, so the look after 80 ms comes before the
    // reply and must still find the error.
    server.on("GET", "/customers", Reply::json(Json{{"customers", customers}, {"total", 3}, {"page_size", 50}}).after(200ms));
    customersState(tab)->retryButton()->click();
    spinFor(80ms);
    EXPECT_EQ(customersState(tab)->state(), ListStateView::State::Error) << "kept until the reply";
    ASSERT_TRUE(spinUntil([&] { return contentShown(); }));
    // One request failed and one came from the retry; nothing else asked in between.
    EXPECT_EQ(count("GET", "/customers"), 2);
}

// A reply with no customers is a state of its own, with a message, a hint and an icon, and not a
// table without rows.
TEST_F(CustomersListTabTest, AnEmptyFirstPageSaysSoWithoutAPager)
{
    customers = Json::array();
    open();
    EXPECT_EQ(customersState(tab)->state(), ListStateView::State::Empty);
    EXPECT_EQ(customersState(tab)->message(), QStringLiteral("No customers found."));
    auto* below = named<QLabel>(customersState(tab), QStringLiteral("customersAddFirst"));
    ASSERT_NE(below, nullptr);
    EXPECT_TRUE(below->isVisible());
    EXPECT_EQ(below->text(), QStringLiteral("Add your first customer to get started."));
    EXPECT_TRUE(test::named<IconLabel>(customersState(tab), "listEmptyIcon")->isVisible());
    EXPECT_EQ(customersCount(tab)->text(), QStringLiteral("0 of 0 customers"));
}

TEST_F(CustomersListTabTest, PagesCountByFiftyWhenTheReplyHasNoPageSize)
{
    // Makes the fixture's reply leave out "page_size", so the tab has to count by the 50 it asked
    // for: 120 customers give 3 pages.
    sendPageSize = false;
    fill(120);
    open();
    EXPECT_EQ(customersPager(tab)->text(), QStringLiteral("Page 1 of 3"));
}

TEST_F(CustomersListTabTest, ViewAndEditOpenTheEditDialogTheKeyTheCredentials)
{
    open();
    // Both actions lead to the same edit dialog, so they share the checks.
    for (int action : {customers::ViewAction, customers::EditAction}) {
        clickIcon(1, action);
        auto* dialog = window.findChild<CustomerDialog*>();
        ASSERT_NE(dialog, nullptr) << action;
        EXPECT_TRUE(dialog->isEdit());
        EXPECT_EQ(dialog->title(), QStringLiteral("Edit Customer"));
        cancelButton(dialog)->click();
        // The closed dialog is destroyed here; otherwise the next findChild() could return it
        // instead of the newly opened one.
        flushDeletes();
        EXPECT_EQ(window.findChild<CustomerDialog*>(), nullptr);
    }
    // Rows count from 0 and ids from 1, so row 2 is "cus_3".
    clickIcon(2, customers::CredentialsAction);
    auto* login = window.findChild<LoginCredentialsDialog*>();
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(login->customer().id, QStringLiteral("cus_3"));
    cancelButton(login)->click();
    flushDeletes();

    addButton(tab)->click();
    auto* create = window.findChild<CustomerDialog*>();
    ASSERT_NE(create, nullptr);
    EXPECT_FALSE(create->isEdit());
}

TEST_F(CustomersListTabTest, CancelOrDismissingTheQuestionSendsNothing)
{
    // The delete would succeed if it were sent, so nothing but the count at the end shows that
    // neither way out sends it.
    server.on("DELETE", "/customers/cus_2", Reply::json(Json::object()));
    open();
    clickIcon(1, customers::DeleteAction);
    ASSERT_NE(confirmDialog(), nullptr);
    EXPECT_EQ(confirmDialog()->findChild<QLabel*>(QStringLiteral("confirmSentence"))->text(),
              QStringLiteral("Are you sure you want to delete \"Customer 2\"? This cannot be undone."));
    confirmDialog()->cancelButton()->click();
    // Removes the first question, so that confirmDialog() below finds the second one.
    flushDeletes();
    clickIcon(1, customers::DeleteAction);
    ASSERT_NE(confirmDialog(), nullptr);
    QTest::keyClick(confirmDialog(), Qt::Key_Escape);
    // Gives a request sent by mistake time to reach the server before the count is read.
    spinFor(100ms);
    EXPECT_EQ(count("DELETE", "/customers/cus_2"), 0);
}

// After a delete both the list and the pick-list of all customers are out of date. The test checks
// that the two reload, in which order they start, and that the bar names the customer.
TEST_F(CustomersListTabTest, ADeleteRefreshesTheListThenThePickListAndSaysSo)
{
    // Index 1 is "cus_2". Taking it out of the served data makes the reload return two rows, which
    // the wait further down relies on.
    server.on("DELETE", "/customers/cus_2", [this](const RecordedRequest&) {
        customers.erase(1);
        return Reply::json(Json{{"message", "deleted"}});
    });
    open();
    // Which query started over first: the two requests may reach the server in either order.
    std::vector<std::string> refetched;
    // Writes down a query's name when it is seen loading. Several notices in a row from one query
    // count once, so list, list, pick-list gives two entries, but a query that started again after
    // the other would add a third.
    const auto noteReload = [&refetched](const char* name, bool loading) {
        if (loading && (refetched.empty() || refetched.back() != name))
            refetched.push_back(name);
    };
    Subscription pickList = appState().allCustomersProvider.subscribe(
        [&] { noteReload("pick-list", appState().allCustomersProvider.get().isLoading()); });
    Subscription list = appState().customersListProvider.subscribe(
        [&] { noteReload("list", appState().customersListProvider.get().isLoading()); });
    // The pick-list's own first load has to finish before the records are cleared, or it would be
    // taken for a reload caused by the delete.
    ASSERT_TRUE(spinUntil([&] { return !appState().allCustomersProvider.get().isLoading(); }));
    server.clearRequests();
    refetched.clear();
    clickIcon(1, customers::DeleteAction);
    confirmDialog()->deleteButton()->click();
    ASSERT_TRUE(spinUntil([&] { return barText() == QStringLiteral("Customer 2 deleted"); }));
    EXPECT_EQ(barKind(), MessageKind::Confirm);
    // One request is the list's and one the pick-list's; the row count shows that the list's reply
    // has also been drawn.
    ASSERT_TRUE(spinUntil([&] { return count("GET", "/customers") == 2 && customersTable(tab)->rowCount() == 2; }));
    EXPECT_EQ(count("DELETE", "/customers/cus_2"), 1);
    EXPECT_EQ(refetched, (std::vector<std::string>{"list", "pick-list"}));
    std::vector<std::string> sizes;
    for (const auto& r : requests("GET", "/customers"))
        sizes.push_back(param(r, "page_size"));
    // The requests arrive in no fixed order, so the sizes are sorted. They are strings, which is
    // why "200" comes before "50".
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ(sizes, (std::vector<std::string>{"200", "50"}));
}

// The bar must hold the server's sentence and nothing else, without the prefix that a failed
// connection gets.
TEST_F(CustomersListTabTest, ARejectedDeleteShowsTheServersMessageAloneAndRefreshesNothing)
{
    server.on("DELETE", "/customers/cus_1", Reply::json(Json{{"message", "The default customer cannot be deleted"}}, 409));
    open();
    // Forgets the opening request, so that any list request counted at the end would be a refresh.
    server.clearRequests();
    clickIcon(0, customers::DeleteAction);
    confirmDialog()->deleteButton()->click();
    ASSERT_TRUE(spinUntil([&] { return !barText().isEmpty(); }));
    EXPECT_EQ(barText(), QStringLiteral("The default customer cannot be deleted"));
    EXPECT_EQ(barKind(), MessageKind::Error);
    // A refresh would start after the message, so some time passes before the zero is trusted.
    spinFor(100ms);
    EXPECT_EQ(count("GET", "/customers"), 0);
}

TEST_F(CustomersListTabTest, ARefusedConnectionOnDeleteSaysFailedToDelete)
{
    open();
    clickIcon(0, customers::DeleteAction);
    // Switched only now, with the list loaded and the question open, so the delete alone meets the
    // closed port.
    ApiConfig::setBaseUrlForTesting(QStringLiteral("http://127.0.0.1:1/api/v1"));
    confirmDialog()->deleteButton()->click();
    ASSERT_TRUE(spinUntil([&] { return !barText().isEmpty(); }));
    EXPECT_TRUE(barText().startsWith(QStringLiteral("Failed to delete: "))) << barText().toStdString();
    // Something must follow the prefix, but its wording comes from the network layer and is left
    // open.
    EXPECT_GT(barText().size(), QStringLiteral("Failed to delete: ").size());
    EXPECT_EQ(barKind(), MessageKind::Error);
}

// Once its only row is gone page 3 no longer exists, so the tab has to move to a page that does.
TEST_F(CustomersListTabTest, DeletingTheLastRowOfPage3StepsBackToPage2)
{
    // With 101 customers, pages 1 and 2 are full and page 3 holds customer 101 alone.
    fill(101);
    server.on("DELETE", "/customers/cus_101", [this](const RecordedRequest&) {
        // Index 100 is customer 101; the 100 left over make exactly two pages.
        customers.erase(100);
        return Reply::json(Json::object());
    });
    appState().customersPageProvider.set(3);
    open();
    ASSERT_EQ(customersTable(tab)->rowCount(), 1);
    clickIcon(0, customers::DeleteAction);
    confirmDialog()->deleteButton()->click();
    // The page number moves first; page 2's rows follow with its reply.
    ASSERT_TRUE(spinUntil([&] {
        // All three are needed: the page number changes ahead of the rows, and until the reply
        // arrives the content may be missing or still the old single row.
        return appState().customersPageProvider.get() == 2 && contentShown() && customersTable(tab)->rowCount() == 50;
    }));
    EXPECT_EQ(customersPager(tab)->text(), QStringLiteral("Page 2 of 2"));
    EXPECT_EQ(param(requests("GET", "/customers").back(), "page"), "2");
}

} // namespace
} // namespace orv::test

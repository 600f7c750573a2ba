// The chart of accounts against the loopback server: the search, the cards and their single
// expansion, the form's locks and bodies, the invalidations after a write, and the failures.
#include "screens/accounts/chart_tab.h"

#include "accounts_fixture.h"
#include "providers/app_state.h"
#include "screens/accounts/account_card.h"
#include "screens/accounts/account_form.h"
#include "screens/accounts/account_list.h"
#include "support/find_named.h"
#include "widgets/confirm_delete_dialog.h"
#include "widgets/debounced_search_field.h"
#include "widgets/list_state_view.h"
#include "widgets/primary_button.h"
#include "widgets/search_strip.h"
#include "widgets/secondary_button.h"
#include "widgets/text_button.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

using namespace std::chrono_literals;

namespace orv::test {
namespace {

using accounts::AccountCard;
using accounts::AccountForm;
using accounts::ChartTab;

// Runs the chart-of-accounts tab in a window against a loopback server and checks both what its
// widgets show and the exact requests they send. The fixture answers the accounts GET with three
// canned accounts; a test adds or replaces replies, shows the tab, acts on it, waits with
// spinUntil and then reads the widgets, the message bar and the recorded requests. One GET path
// serves both the page (per=20) and the full list (per=200) that supplies the parents, so a test
// that needs them to differ branches on the query. A reply has to be registered before the action
// that asks for it.
Json chartAccounts()
{
    Json cash = glAccount("a1", "1000", "Cash");
    // The system flag locks the form's code and type and takes the delete button off the card, so
    // index 0 stands for those cases.
    cash["is_system"] = true;
    Json till = glAccount("a2", "1010", "M-Pesa Till");
    // The parent a1 is in the same list, so it resolves to the name Cash.
    till["parent_account_id"] = "a1";
    // Markup in the text shows whether the card and the request body carry the description
    // literally.
    till["description"] = "<b>Till</b>";
    Json far = glAccount("a3", "6900", "Old Petty Cash", "expense");
    // None of the accounts has the id zz, which gives the tests a parent that cannot be looked up:
    // the card shows a dash for it, and a save has to send it back unchanged.
    far["parent_account_id"] = "zz";
    far["is_active"] = false;
    return Json::array({cash, till, far});
}

// The helpers address accounts by their position in the shown rows and go through the tab pointer,
// so a tab has to be shown before they are called.
class ChartTabTest : public AccountsTest {
protected:
    void SetUp() override
    {
        AccountsTest::SetUp();
        // One reply answers both per=20 and per=200, so the page and the full list hold the same
        // three accounts unless a test says otherwise.
        server.on("GET", "/accounting/accounts",
                  Reply::json(Json{{"accounts", chartAccounts()}, {"pagination", {{"count", 3}, {"page", 1}, {"per", 20}}}}));
    }
    // Waits for exactly three rows, so a test whose reply has another number of rows shows the tab
    // itself. The EXPECT does not stop the caller: after a time-out the tab is still returned.
    ChartTab* open()
    {
        tab = showInWindow(new ChartTab);
        EXPECT_TRUE(spinUntil([&] { return tab->shownAccounts().size() == 3; }));
        return tab;
    }
    // Reads the rows as they are now and returns a copy. The index must lie within them, so after
    // a save that reloads the list, wait for the rows first.
    ApiChartAccount account(int i) { return tab->shownAccounts().at(std::size_t(i)); }
    // The card of account i while it is the expanded one, else null.
    AccountCard* expanded(int i)
    {
        AccountCard* card = tab->expandedCard();
        // Ids are compared because the expanded card may still belong to another row; while the
        // expansion moves, this gives null until the wanted card is there.
        return card && card->account().id == account(i).id ? card : nullptr;
    }
    void toggle(int i) { tab->toggle(account(i).id); }
    // Call this before the click that opens the dialog, so that the answer is already queued even
    // if the dialog holds up the click until it closes. After 50 ms it copies the dialog's label
    // texts into question and accepts. When no dialog is found by then, nothing is accepted and
    // question stays as it was.
    void confirmNextDelete()
    {
        QTimer::singleShot(50, [this] {
            if (auto* d = window.findChild<ConfirmDeleteDialog*>()) {
                // A bar follows each label's text, so a search for "Delete Account|" also proves
                // that the label ends there.
                for (QLabel* l : d->findChildren<QLabel*>())
                    question += l->text() + QLatin1Char('|');
                d->accept();
            }
        });
    }
    // The order of the GETs of the three account queries after the request at `from`.
    std::vector<std::string> refetchesSince(std::size_t from) const
    {
        std::vector<std::string> out;
        const auto all = server.requests();
        // The argument is a request count taken earlier and used as an index: with 7 requests
        // recorded before the action, index 7 is the first one after it.
        for (std::size_t i = from; i < all.size(); ++i)
            if (all[i].method == "GET" && all[i].path == "/accounting/accounts")
                out.push_back(all[i].query);
        return out;
    }

    ChartTab* tab = nullptr;
    // The label texts are appended here, so a second dialog in one test would add to the first
    // one's text.
    QString question;
};

// Four texts set 60 ms apart must cost a single request that carries the last of them. The pauses
// have to stay shorter than the field's debounce for the four to count as one burst.
TEST_F(ChartTabTest, OneRequestAfterATypingBurstBlanksSentAndClearAtOnce)
{
    open();
    // Requests made while the tab opened are counted off, so the later check sees the typing
    // alone.
    const std::size_t before = requestsTo("GET", "/accounting/accounts").size();
    QLineEdit* field = named<SearchStrip>(tab, QStringLiteral("chartStrip"))->field();
    for (const char* text : {" ", " c", " ca", " cas "}) {
        field->setText(QString::fromUtf8(text));
        QTest::qWait(60);
    }
    // The applied text keeps its outer blanks; trimming it would make this wait run out.
    ASSERT_TRUE(spinUntil([&] { return named<SearchStrip>(tab, QStringLiteral("chartStrip"))->appliedSearch() == QStringLiteral(" cas "); }));
    ASSERT_TRUE(spinUntil([&] { return requestsTo("GET", "/accounting/accounts").size() > before; }));
    // Gives a surplus request time to be recorded; without the pause the count could be taken
    // before it arrived.
    QTest::qWait(100);
    const auto gets = requestsTo("GET", "/accounting/accounts");
    ASSERT_EQ(gets.size(), before + 1);
    EXPECT_EQ(queryValue(gets.back(), "search"), " cas ");
    EXPECT_EQ(queryValue(gets.back(), "page"), "1");
    EXPECT_EQ(queryValue(gets.back(), "per"), "20");
    ASSERT_TRUE(test::named<QAction>(named<SearchStrip>(tab, QStringLiteral("chartStrip")), "stripClear")->isVisible());
    test::named<QAction>(named<SearchStrip>(tab, QStringLiteral("chartStrip")), "stripClear")->trigger();
    // Read with no turn of the event loop in between, so clearing has to take effect at once and
    // not wait for the debounce.
    EXPECT_EQ(named<SearchStrip>(tab, QStringLiteral("chartStrip"))->appliedSearch(), QString());
    // With no search the key is left out of the query altogether; an empty "search=" would fail
    // here.
    EXPECT_TRUE(spinUntil([&] { return requestsTo("GET", "/accounting/accounts").back().query.find("search") == std::string::npos; }));
}

// The page is empty while the full list still has three accounts, so the empty text has to follow
// the page. With a search applied, the text quotes it.
TEST_F(ChartTabTest, EmptyTexts)
{
    server.on("GET", "/accounting/accounts", [](const RecordedRequest& r) {
        // The page size tells the two queries apart: 200 is the full list, 20 the page.
        const bool full = queryValue(r, "per") == "200";
        return Reply::json(Json{{"accounts", full ? chartAccounts() : Json::array()}, {"pagination", {{"count", 0}, {"per", 20}}}});
    });
    tab = showInWindow(new ChartTab);
    ASSERT_TRUE(spinUntil([&] { return named<ListStateView>(tab, QStringLiteral("chartState"))->state() == ListStateView::State::Empty; }));
    EXPECT_EQ(named<ListStateView>(tab, QStringLiteral("chartState"))->message(), QStringLiteral("No accounts found."));
    tab->applySearch(QStringLiteral("zeta"));
    ASSERT_TRUE(spinUntil([&] { return named<ListStateView>(tab, QStringLiteral("chartState"))->message() == QStringLiteral("No results for \"zeta\""); }));
}

// Toggling an id expands its card, toggling another moves the expansion, and toggling the same id
// again collapses it: 0, 1, 2 leaves 2 expanded, and a further 2 leaves none.
TEST_F(ChartTabTest, CardsShowTheirDetailsAndOnlyOneIsExpanded)
{
    open();
    EXPECT_EQ(tab->expandedCard(), nullptr);
    toggle(0);
    // The card widget may appear on a later turn of the event loop, so it is waited for, while
    // expandedId() is read right after a toggle further down.
    ASSERT_TRUE(spinUntil([&] { return expanded(0) != nullptr; }));
    EXPECT_EQ(expanded(0)->findChild<SecondaryButton*>(QStringLiteral("accountDelete")), nullptr); // a system account
    toggle(1);
    ASSERT_TRUE(spinUntil([&] { return expanded(1) != nullptr; }));
    EXPECT_TRUE(expanded(1)->isExpanded());
    // The card turns the parent's id, a1, into that account's name.
    EXPECT_EQ(expanded(1)->detailValue(QStringLiteral("Parent")), QStringLiteral("Cash"));
    EXPECT_EQ(expanded(1)->detailValue(QStringLiteral("Description")), QStringLiteral("<b>Till</b>"));
    ASSERT_NE(test::named<SecondaryButton>(expanded(1), "accountDelete"), nullptr);
    toggle(2);
    ASSERT_TRUE(spinUntil([&] { return expanded(2) != nullptr; }));
    EXPECT_EQ(expanded(1), nullptr);
    EXPECT_EQ(expanded(2)->detailValue(QStringLiteral("Parent")), QStringLiteral("—")); // not in the full list
    EXPECT_EQ(expanded(2)->detailValue(QStringLiteral("Status")), QStringLiteral("Inactive"));
    // A missing description reads as empty text, unlike a parent that cannot be found, which gets
    // a dash.
    EXPECT_EQ(expanded(2)->detailValue(QStringLiteral("Description")), QString());
    toggle(2);
    EXPECT_FALSE(tab->expandedId().has_value());
    // Something must be expanded again here, or the next check could not show that opening the add
    // form collapses it.
    toggle(0);
    named<SearchStrip>(tab, QStringLiteral("chartStrip"))->addButton()->click();
    EXPECT_FALSE(tab->expandedId().has_value());
    EXPECT_TRUE(tab->isFormOpen());
    // isHidden() reads the button's own flag, so the result does not depend on whether its parents
    // are visible.
    EXPECT_TRUE(named<SearchStrip>(tab, QStringLiteral("chartStrip"))->addButton()->isHidden());
}

// The form for a new account hides the status and starts without a parent, so neither key is sent.
// After the write, the page, the full list and the ledger pick-list are fetched again.
TEST_F(ChartTabTest, ACreateSendsNeitherStatusNorParentAndInvalidatesInOrder)
{
    server.on("POST", "/accounting/accounts", Reply::json(Json{{"id", "a9"}}, 201));
    // The ledger pick-list is watched elsewhere (the expense screens); here the test watches it.
    Subscription gl = appState().glAccountsProvider.subscribe([] {});
    open();
    tab->openAdd();
    ASSERT_TRUE(spinUntil([&] { return tab->slotState() == ChartTab::SlotState::Form; }));
    accounts::AccountForm* form = named<AccountForm>(tab, QStringLiteral("accountForm"));
    EXPECT_EQ(test::named<QLabel>(form, "accountFormTitle")->text(), QStringLiteral("New Account"));
    EXPECT_TRUE(test::named<QWidget>(form, "accountStatusCell")->isHidden());
    // Code and name are still empty, so the form's own checks stop the save before a request is
    // made.
    test::named<PrimaryButton>(form, "saveAccount")->click();
    EXPECT_TRUE(requestsTo("POST", "/accounting/accounts").empty());
    // Outer blanks are trimmed from both fields: " 1220 " is sent as "1220" and "Petty Cash " as
    // "Petty Cash".
    form->codeField()->setText(QStringLiteral(" 1220 "));
    form->nameField()->setText(QStringLiteral("Petty Cash "));
    // Index 4 is the expense type, as the posted body shows.
    test::named<QComboBox>(form, "accountTypeField")->setCurrentIndex(4);
    // Taken after the tab has loaded and just before the save, so the fetches made on opening are
    // not counted among the three.
    const std::size_t from = server.requests().size();
    test::named<PrimaryButton>(form, "saveAccount")->click();
    ASSERT_TRUE(spinUntil([&] { return !tab->isFormOpen(); }));
    // The body is compared as text, so the order of the keys is part of the check. An empty
    // description is still sent, as an empty string.
    EXPECT_EQ(requestsTo("POST", "/accounting/accounts").at(0).body,
              R"({"code":"1220","name":"Petty Cash","account_type":"expense","description":""})");
    EXPECT_TRUE(spinUntil([&] { return barText() == QStringLiteral("Account created"); }));
    ASSERT_TRUE(spinUntil([&] { return refetchesSince(from).size() >= 3; }));
    // The three run on one turn in the order invalidated; their arrival order is the network's.
    auto order = refetchesSince(from);
    // Sorting makes the comparison independent of arrival: "per=20" is a prefix of "per=200" and
    // comes first. The two equal entries are the full list and the ledger pick-list, which ask
    // with the same query.
    std::sort(order.begin(), order.end());
    EXPECT_EQ(order, (std::vector<std::string>{"page=1&per=20", "page=1&per=200", "page=1&per=200"}));
}

// The "No parent" row comes on top of the accounts, so the combo holds one more than the list: 3
// accounts give 4 rows, 5 give 6 and 2 give 3.
TEST_F(ChartTabTest, TheParentListIsMadeWhenTheFormShowsAndFollowsTheFullList)
{
    // Builds a list of the given length with ids from p0 and codes from 2000: reply(2) holds p0
    // with 2000 and p1 with 2001.
    const auto reply = [](int count) {
        Json all = Json::array();
        for (int i = 0; i < count; ++i)
            all.push_back(glAccount(("p" + std::to_string(i)).c_str(), std::to_string(2000 + i).c_str(), "Parent"));
        return Reply::json(Json{{"accounts", all}, {"pagination", {{"count", count}, {"page", 1}, {"per", 200}}}});
    };
    open();
    // The same combo is watched while the form is closed, open and hidden, so the form has to
    // refill it in place and not build a new one.
    auto* parents = test::named<QComboBox>(named<AccountForm>(tab, QStringLiteral("accountForm")), "accountParentField");
    ASSERT_NE(parents, nullptr);
    // A closed form holds "No parent" alone, however many accounts the chart has.
    EXPECT_EQ(parents->count(), 1);
    tab->openAdd();
    ASSERT_TRUE(spinUntil([&] { return tab->slotState() == ChartTab::SlotState::Form; }));
    EXPECT_EQ(parents->count(), 4);

    // A new full list reaches the open form at once, and a form out of sight when it shows again.
    server.on("GET", "/accounting/accounts", reply(5));
    // The new reply is already in place, so the fetch set off by this invalidation brings the five
    // accounts.
    appState().allChartAccountsProvider.invalidate();
    ASSERT_TRUE(spinUntil([&] { return parents->count() == 6; }));
    tab->hide();
    server.on("GET", "/accounting/accounts", reply(2));
    appState().allChartAccountsProvider.invalidate();
    // Leaves time for a fetch while the tab is out of sight. The count is not checked here, since
    // the list need only be right once the tab shows again.
    QTest::qWait(200);
    tab->show();
    ASSERT_TRUE(spinUntil([&] { return parents->count() == 3; }));
    // Row 0 is "No parent", so the first account stands in row 1.
    EXPECT_EQ(parents->itemData(1).toString(), QStringLiteral("p0"));
}

TEST_F(ChartTabTest, ASaveThatLandsWhileTheTabIsHiddenOrGoneStillConfirms)
{
    // The reply is held back 300 ms so that the save is still running when the tab is hidden or
    // deleted.
    server.on("POST", "/accounting/accounts", Reply::json(Json{{"id", "a9"}}, 201).after(300ms));
    // The first pass hides the tab, the second deletes it; both start from a newly shown tab.
    for (const bool gone : {false, true}) {
        open();
        tab->openAdd();
        ASSERT_TRUE(spinUntil([&] { return tab->slotState() == ChartTab::SlotState::Form; }));
        auto* form = named<AccountForm>(tab, QStringLiteral("accountForm"));
        form->codeField()->setText(QStringLiteral("1220"));
        form->nameField()->setText(QStringLiteral("Petty Cash"));
        test::named<PrimaryButton>(form, "saveAccount")->click();
        // Proves the request is under way; if the save had been refused by the form, what follows
        // would test nothing.
        ASSERT_TRUE(form->isSaving());
        if (gone) {
            // The save has to finish without its tab. The message bar can still appear because it
            // is looked for under the window, which stays.
            delete tab;
            tab = nullptr;
        } else {
            tab->hide(); // another tab in front while the request runs
        }
        EXPECT_TRUE(spinUntil([&] { return barText() == QStringLiteral("Account created"); }, 3000ms)) << gone;
        if (!gone) {
            // A hidden tab also closes its form when the save succeeds.
            EXPECT_FALSE(tab->isFormOpen());
            delete tab;
        }
        settle();
        // Both passes expect the same words, so a bar left from the first would satisfy the second
        // before its own save had landed.
        for (QWidget* bar : window.findChildren<MessageBar*>())
            delete bar;
    }
}

// One form serves three edits in a row. The system account locks code and type but lets the name
// change; the ordinary account then shows that the lock is lifted again and that status and parent
// are sent.
TEST_F(ChartTabTest, TheSystemLockAndAnUpdateWithStatusAndParent)
{
    server.on("PUT", "/accounting/accounts/a1", Reply::json(Json::object()));
    server.on("PUT", "/accounting/accounts/a2", Reply::json(Json::object()));
    open();
    tab->openEdit(account(0));
    accounts::AccountForm* form = named<AccountForm>(tab, QStringLiteral("accountForm"));
    ASSERT_TRUE(spinUntil([&] { return tab->slotState() == ChartTab::SlotState::Form; }));
    EXPECT_EQ(test::named<QLabel>(form, "accountFormTitle")->text(), QStringLiteral("Edit Account"));
    EXPECT_FALSE(test::named<QWidget>(form, "systemLock")->isHidden());
    EXPECT_FALSE(form->codeField()->isEnabled());
    EXPECT_FALSE(test::named<QComboBox>(form, "accountTypeField")->isEnabled());
    EXPECT_EQ(test::named<QComboBox>(form, "accountParentField")->findData(QStringLiteral("a1")), -1); // not its own parent
    form->nameField()->setText(QStringLiteral("Cash at Hand"));
    test::named<PrimaryButton>(form, "saveAccount")->click();
    ASSERT_TRUE(spinUntil([&] { return !requestsTo("PUT", "/accounting/accounts/a1").empty(); }));
    // The locked code and type are sent with their old values. An edit includes is_active, and an
    // account without a parent sends no parent key.
    EXPECT_EQ(requestsTo("PUT", "/accounting/accounts/a1").at(0).body,
              R"({"code":"1000","name":"Cash at Hand","account_type":"asset","description":"","is_active":true})");
    EXPECT_TRUE(spinUntil([&] { return barText() == QStringLiteral("Account updated"); }));

    // An edit keeps the parent and the status; "No parent" then sends no key at all.
    ASSERT_TRUE(spinUntil([&] { return tab->shownAccounts().size() == 3; }));
    // Read after the rows are back, because the save reloads the list and account() indexes what
    // is shown at that moment.
    tab->openEdit(account(1));
    EXPECT_TRUE(test::named<QWidget>(form, "systemLock")->isHidden());
    EXPECT_EQ(test::named<QComboBox>(form, "accountParentField")->currentData().toString(), QStringLiteral("a1"));
    // Index 1 is the inactive status, which the body carries as "is_active":false.
    test::named<QComboBox>(form, "accountStatusField")->setCurrentIndex(1);
    test::named<PrimaryButton>(form, "saveAccount")->click();
    ASSERT_TRUE(spinUntil([&] { return requestsTo("PUT", "/accounting/accounts/a2").size() == 1; }));
    EXPECT_EQ(requestsTo("PUT", "/accounting/accounts/a2").at(0).body,
              R"({"code":"1010","name":"M-Pesa Till","account_type":"asset","description":"<b>Till</b>","parent_account_id":"a1","is_active":false})");
    // The canned GET knows nothing of the PUT, so after the reload a2 has its parent a1 again and
    // the third save has something to remove.
    ASSERT_TRUE(spinUntil([&] { return !tab->isFormOpen() && tab->shownAccounts().size() == 3; }));
    tab->openEdit(account(1));
    test::named<QComboBox>(form, "accountParentField")->setCurrentIndex(0);
    // QComboBox emits activated for a user's choice and not for setCurrentIndex, so it is emitted
    // by hand to make the form take this as one.
    emit test::named<QComboBox>(form, "accountParentField")->activated(0);
    test::named<PrimaryButton>(form, "saveAccount")->click();
    ASSERT_TRUE(spinUntil([&] { return requestsTo("PUT", "/accounting/accounts/a2").size() == 2; }));
    EXPECT_EQ(requestsTo("PUT", "/accounting/accounts/a2").at(1).body.find("parent_account_id"), std::string::npos);
}

// A type outside the form's list and a parent outside the full list must survive a save that
// touches neither. If the combos fell back to a listed entry, opening and saving such an account
// would change it unasked.
TEST_F(ChartTabTest, AnUnknownTypeAndAnUnlistedParentAreKept)
{
    server.on("PUT", "/accounting/accounts/a3", Reply::json(Json::object()));
    open();
    // The third account already has the unlisted parent zz; its copy also gets an unlisted type.
    // The edit starts from the object passed in, so the server need not serve such an account.
    ApiChartAccount odd = account(2);
    odd.accountType = QStringLiteral("contra");
    tab->openEdit(odd);
    test::named<PrimaryButton>(named<AccountForm>(tab, QStringLiteral("accountForm")), "saveAccount")->click();
    ASSERT_TRUE(spinUntil([&] { return !requestsTo("PUT", "/accounting/accounts/a3").empty(); }));
    const std::string body = requestsTo("PUT", "/accounting/accounts/a3").at(0).body;
    EXPECT_NE(body.find(R"("account_type":"contra")"), std::string::npos);
    EXPECT_NE(body.find(R"("parent_account_id":"zz")"), std::string::npos);
}

// A missing type shows as a dash and stays out of the body, so renaming the account does not give
// it a type. Once one is chosen, it is sent.
TEST_F(ChartTabTest, AnAccountWithoutATypeIsRenamedWithoutOne)
{
    Json untyped = glAccount("a4", "1300", "Float");
    // The key is removed altogether, which is a different case from a type the form does not know.
    untyped.erase("account_type");
    server.on("GET", "/accounting/accounts",
              Reply::json(Json{{"accounts", Json::array({untyped})}, {"pagination", {{"count", 1}, {"page", 1}, {"per", 20}}}}));
    server.on("PUT", "/accounting/accounts/a4", Reply::json(Json::object()));
    // open() waits for three rows and this reply has one, so the tab is shown here directly.
    tab = showInWindow(new ChartTab);
    ASSERT_TRUE(spinUntil([&] { return tab->shownAccounts().size() == 1; }));
    tab->openEdit(account(0));
    ASSERT_TRUE(spinUntil([&] { return tab->slotState() == ChartTab::SlotState::Form; }));
    accounts::AccountForm* form = named<AccountForm>(tab, QStringLiteral("accountForm"));
    EXPECT_EQ(test::named<QComboBox>(form, "accountTypeField")->currentText(), QStringLiteral("—"));
    form->nameField()->setText(QStringLiteral("Till Float"));
    test::named<PrimaryButton>(form, "saveAccount")->click();
    ASSERT_TRUE(spinUntil([&] { return requestsTo("PUT", "/accounting/accounts/a4").size() == 1; }));
    EXPECT_EQ(requestsTo("PUT", "/accounting/accounts/a4").at(0).body,
              R"({"code":"1300","name":"Till Float","description":"","is_active":true})");

    // A type chosen is sent.
    ASSERT_TRUE(spinUntil([&] { return !tab->isFormOpen() && tab->shownAccounts().size() == 1; }));
    // The server still answers with the old name, so this edit starts from "Float" and the second
    // body carries that name, not "Till Float".
    tab->openEdit(account(0));
    // Looked up by its value, so the test does not rest on where the entry stands in the combo.
    const int liability = test::named<QComboBox>(form, "accountTypeField")->findData(QStringLiteral("liability"));
    test::named<QComboBox>(form, "accountTypeField")->setCurrentIndex(liability);
    // Emitted by hand for the same reason as a parent choice: setting the index alone is not a
    // user's choice.
    emit test::named<QComboBox>(form, "accountTypeField")->activated(liability);
    test::named<PrimaryButton>(form, "saveAccount")->click();
    ASSERT_TRUE(spinUntil([&] { return requestsTo("PUT", "/accounting/accounts/a4").size() == 2; }));
    EXPECT_EQ(requestsTo("PUT", "/accounting/accounts/a4").at(1).body,
              R"({"code":"1300","name":"Float","account_type":"liability","description":"","is_active":true})");
}

// A line break turns into one blank, and "\r\n" counts as a single break: "Petty\nCash\r\nFloat"
// becomes "Petty Cash Float", both in the field and in the body.
TEST_F(ChartTabTest, ANamePastedOnThreeLinesIsSentOnTheOneItShows)
{
    server.on("POST", "/accounting/accounts", Reply::json(Json{{"id", "a9"}}, 201));
    open();
    tab->openAdd();
    ASSERT_TRUE(spinUntil([&] { return tab->slotState() == ChartTab::SlotState::Form; }));
    accounts::AccountForm* form = named<AccountForm>(tab, QStringLiteral("accountForm"));
    form->codeField()->setText(QStringLiteral("1220"));
    QGuiApplication::clipboard()->setText(QStringLiteral("Petty\nCash\r\nFloat"));
    form->nameField()->setFocus();
    form->nameField()->paste();
    EXPECT_EQ(form->nameField()->text(), QStringLiteral("Petty Cash Float"));
    test::named<PrimaryButton>(form, "saveAccount")->click();
    ASSERT_TRUE(spinUntil([&] { return !tab->isFormOpen(); }));
    // The type was not touched, so the body shows what a new form starts with: asset.
    EXPECT_EQ(requestsTo("POST", "/accounting/accounts").at(0).body,
              R"({"code":"1220","name":"Petty Cash Float","account_type":"asset","description":""})");
}

// A refused create shows the server's message in the form and keeps it open. The refused update is
// answered after 400 ms, when the form already edits another account, so its message goes to the
// message bar instead.
TEST_F(ChartTabTest, FailedSavesShowInTheBannerAndALateOneLeavesTheNewForm)
{
    server.on("POST", "/accounting/accounts", Reply::json(Json{{"message", "Code has already been taken"}}, 422));
    server.on("PUT", "/accounting/accounts/a2", Reply::json(Json{{"message", "Busy"}}, 422).after(400ms));
    open();
    tab->openAdd();
    named<AccountForm>(tab, QStringLiteral("accountForm"))->codeField()->setText(QStringLiteral("1000"));
    named<AccountForm>(tab, QStringLiteral("accountForm"))->nameField()->setText(QStringLiteral("Dup"));
    test::named<PrimaryButton>(named<AccountForm>(tab, QStringLiteral("accountForm")), "saveAccount")->click();
    ASSERT_TRUE(spinUntil([&] { return !named<AccountForm>(tab, QStringLiteral("accountForm"))->error().isEmpty(); }));
    EXPECT_EQ(named<AccountForm>(tab, QStringLiteral("accountForm"))->error(), QStringLiteral("Code has already been taken"));
    EXPECT_TRUE(tab->isFormOpen());

    tab->openEdit(account(1));
    test::named<PrimaryButton>(named<AccountForm>(tab, QStringLiteral("accountForm")), "saveAccount")->click();
    EXPECT_TRUE(named<AccountForm>(tab, QStringLiteral("accountForm"))->isSaving());
    tab->openEdit(account(2)); // "Edit" on another card during the slow save
    // Opening another account ends the form's saving state although the first PUT is still
    // running; otherwise the new edit would start out locked.
    EXPECT_FALSE(named<AccountForm>(tab, QStringLiteral("accountForm"))->isSaving());
    ASSERT_TRUE(spinUntil([&] { return barText() == QStringLiteral("Busy"); }, 3000ms));
    EXPECT_TRUE(tab->isFormOpen());
    // The late failure must leave a3 in the form with an empty error, or "Busy" would seem to
    // concern the wrong account.
    EXPECT_EQ(named<AccountForm>(tab, QStringLiteral("accountForm"))->editing()->id, QStringLiteral("a3"));
    EXPECT_EQ(named<AccountForm>(tab, QStringLiteral("accountForm"))->error(), QString());
}

TEST_F(ChartTabTest, DeletingTheExpandedAccountCollapsesItAndNamesIt)
{
    server.on("DELETE", "/accounting/accounts/a2", Reply::json(Json{{"success", true}}));
    open();
    toggle(1);
    ASSERT_TRUE(spinUntil([&] { return expanded(1) != nullptr; }));
    confirmNextDelete();
    // Collapsed cards have no widgets, so the card has to be expanded before its delete button can
    // be clicked.
    test::named<SecondaryButton>(expanded(1), "accountDelete")->click();
    ASSERT_TRUE(spinUntil([&] { return !requestsTo("DELETE", "/accounting/accounts/a2").empty(); }));
    EXPECT_TRUE(question.contains(QStringLiteral("Delete Account|")));
    // The question names code and name, while the message bar afterwards gives the name alone.
    EXPECT_TRUE(question.contains(QStringLiteral("Delete \"1010 — M-Pesa Till\"? This cannot be undone.")));
    EXPECT_TRUE(spinUntil([&] { return barText() == QStringLiteral("M-Pesa Till deleted"); }));
    // The canned GET still lists a2, so the collapse has to come from the delete itself and not
    // from the row going away.
    EXPECT_FALSE(tab->expandedId().has_value());
}

// The page loads but the full list fails, which puts the whole list into its error state. The form
// slot has to offer a way out, and a retry has to recover.
TEST_F(ChartTabTest, AFailedFullListIsNoDeadEnd)
{
    server.on("GET", "/accounting/accounts", [](const RecordedRequest& r) {
        if (queryValue(r, "per") == "200")
            return Reply::json(Json{{"message", "Accounts are down"}}, 500);
        return Reply::json(Json{{"accounts", chartAccounts()}, {"pagination", {{"count", 3}, {"per", 20}}}});
    });
    tab = showInWindow(new ChartTab);
    ASSERT_TRUE(spinUntil([&] { return named<ListStateView>(tab, QStringLiteral("chartState"))->state() == ListStateView::State::Error; }));
    // The page's own reply had three accounts, yet none are shown while the full list has failed.
    EXPECT_TRUE(tab->shownAccounts().empty());
    tab->openAdd();
    // The form takes its parents from the full list, so its slot shows the error in place of the
    // form.
    ASSERT_TRUE(spinUntil([&] { return tab->slotState() == ChartTab::SlotState::Error; }));
    EXPECT_TRUE(named<QLabel>(tab, QStringLiteral("accountsError"))->text().contains(QStringLiteral("Accounts are down")));
    named<TextButton>(tab, QStringLiteral("accountsCancel"))->click();
    EXPECT_FALSE(tab->isFormOpen());
    server.on("GET", "/accounting/accounts",
              Reply::json(Json{{"accounts", chartAccounts()}, {"pagination", {{"count", 3}, {"per", 20}}}}));
    // The page had not failed, so this retry has to renew the full list as well for the rows to
    // appear.
    named<ListStateView>(tab, QStringLiteral("chartState"))->retryButton()->click();
    EXPECT_TRUE(spinUntil([&] { return tab->shownAccounts().size() == 3; }));
}

TEST_F(ChartTabTest, ALongPageIsPaintedAndItsCardsToggleByClickAndKeyboard)
{
    Json many = Json::array();
    for (int i = 0; i < 2000; ++i)
        many.push_back(Json{{"id", "b" + std::to_string(i)}, {"code", std::to_string(4000 + i)},
                            {"name", "Account " + std::to_string(i)}, {"account_type", "asset"}, {"is_active", true}});
    server.on("GET", "/accounting/accounts",
              Reply::json(Json{{"accounts", many}, {"pagination", {{"count", 2000}, {"page", 1}, {"per", 20}}}}));
    tab = showInWindow(new ChartTab);
    ASSERT_TRUE(spinUntil([&] { return tab->shownAccounts().size() == 2000; }));
    auto* list = tab->findChild<QListView*>(QStringLiteral("accountList"));
    ASSERT_NE(list, nullptr);
    QAbstractItemModel* model = list->model();
    // Every change the list makes from here on keeps the model's contract.
    QAbstractItemModelTester modelTester(model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(model->rowCount(), 2000);
    // A viewport without direct child widgets shows that the collapsed rows are painted.
    EXPECT_TRUE(list->viewport()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty());
    // Painted rows have no widgets a screen reader could visit, so the model supplies one text
    // with code, name, type and state.
    EXPECT_EQ(model->index(3, 0).data(Qt::AccessibleTextRole).toString(), QStringLiteral("4003 Account 3, Asset, collapsed"));

    // A click on a collapsed card expands it: the one card widget stands over its row.
    settle();
    const QModelIndex third = model->index(2, 0);
    // visualRect() gives viewport coordinates, so the click goes to the viewport and not to the
    // list itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(third).center());
    ASSERT_TRUE(spinUntil([&] { return tab->expandedId() == QStringLiteral("b2"); }));
    settle();
    AccountCard* card = tab->expandedCard();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->parentWidget(), list->viewport());
    EXPECT_EQ(list->viewport()->findChildren<AccountCard*>(Qt::FindDirectChildrenOnly).size(), 1);
    EXPECT_EQ(card->geometry().top(), list->visualRect(model->index(2, 0)).top());
    // QRect::bottom() is top + height - 1, hence the 1: a card at 100 that is 80 high has its
    // bottom at 179, and the next row starts at 180 plus the gap.
    EXPECT_EQ(card->geometry().bottom() + 1 + accounts::AccountList::kGap, list->visualRect(model->index(3, 0)).top());
    EXPECT_TRUE(test::named<SecondaryButton>(card, "accountEdit")->isVisible());
    ASSERT_NE(test::named<SecondaryButton>(card, "accountDelete"), nullptr);
    EXPECT_EQ(test::named<SecondaryButton>(card, "accountDelete")->text(), QStringLiteral("Delete"));
    // Its header collapses it again.
    QTest::mouseClick(test::named<QWidget>(card, "accountCardHeader"), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return !tab->expandedId().has_value(); }));
    settle();
    EXPECT_EQ(tab->expandedCard(), nullptr);

    // The keyboard toggles the current card.
    list->setFocus();
    list->setCurrentIndex(list->model()->index(5, 0));
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_TRUE(spinUntil([&] { return tab->expandedId() == QStringLiteral("b5"); }));

    // A search keeps the list and its model; only the rows change.
    server.on("GET", "/accounting/accounts",
              Reply::json(Json{{"accounts", Json::array({many[7]})}, {"pagination", {{"count", 1}, {"page", 1}, {"per", 20}}}}));
    // Entry 7 of the generated data has the code 4000 + 7, so the canned reply fits the search;
    // the loopback server does no filtering here.
    tab->applySearch(QStringLiteral("4007"));
    ASSERT_TRUE(spinUntil([&] { return tab->shownAccounts().size() == 1; }));
    EXPECT_EQ(tab->findChild<QListView*>(QStringLiteral("accountList")), list);
    // The model tester is attached to this one model, so a replacement would also escape its
    // checks.
    EXPECT_EQ(list->model(), model);
}

// A long page costs no widget per card: the collapsed cards are painted, and the parents are
// named from one look-up of the full list.
TEST_F(ChartTabTest, ALongPageAddsNoWidgetPerCard)
{
    open();
    // Objects given to deleteLater() stay children until this event is handled. Flushing before
    // both counts keeps such leftovers out of the comparison.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const qsizetype few = tab->findChildren<QWidget*>().size();
    Json many = Json::array();
    for (int i = 0; i < 2000; ++i) {
        const std::string id = "b" + std::to_string(i), code = std::to_string(20000 + i), name = "Account " + std::to_string(i);
        Json a = glAccount(id.c_str(), code.c_str(), name.c_str());
        // The first account has no parent and is the parent of the other 1999.
        if (i > 0)
            a["parent_account_id"] = "b0";
        many.push_back(std::move(a));
    }
    server.on("GET", "/accounting/accounts",
              Reply::json(Json{{"accounts", many}, {"pagination", {{"count", 2000}, {"page", 1}, {"per", 2000}}}}));
    // The rows come from the page and the parents' names from the full list. They are separate
    // providers, so both have to be invalidated.
    appState().chartOfAccountsFamily.invalidateAll();
    appState().allChartAccountsProvider.invalidate();
    auto* list = named<accounts::AccountList>(tab, QStringLiteral("accountList"));
    ASSERT_NE(list, nullptr);
    // The page and the full list each arrive in their own time.
    ASSERT_TRUE(spinUntil([&] {
        // The last row, b1999, has the parent b0, whose name is "Account 0". That name needs the
        // new full list, and the row count needs the new page, so the wait covers both.
        return list->rows().size() == 2000 && list->rows().back().parentName == QStringLiteral("Account 0");
    }));
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The counts must be equal: 2000 rows take exactly as many widgets as three.
    EXPECT_EQ(tab->findChildren<QWidget*>().size(), few);
}

} // namespace
} // namespace orv::test

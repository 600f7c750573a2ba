// The expense-types tab against the loopback server: the list and its states, the inline form's
// checks and bodies, what a save refreshes, and deleting.
#include "screens/expenses/expense_types_tab.h"

#include "expenses_fixture.h"
#include "providers/app_state.h"
#include "screens/expenses/expense_rules.h"
#include "support/find_named.h"
#include "widgets/busy_slot.h"
#include "widgets/confirm_delete_dialog.h"
#include "widgets/doc_table.h"
#include "widgets/form_field.h"
#include "widgets/inline_form_card.h"
#include "widgets/list_state_view.h"
#include "widgets/pager.h"
#include "widgets/primary_button.h"
#include "widgets/search_strip.h"
#include "widgets/text_button.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace orv::test {
namespace {

// The parts the tests reach, found by their object names.
QLineEdit* descriptionField(expenses::ExpenseTypesTab* w)
{
    return named<QLineEdit>(w->form(), QStringLiteral("expenseTypeDescription"));
}
// The box is what fieldError is asked about, while the text is set and read on the line edit
// below.
QWidget* nameBox(expenses::ExpenseTypesTab* w) { return named<QWidget>(w->form(), QStringLiteral("expenseTypeNameBox")); }
QLineEdit* nameField(expenses::ExpenseTypesTab* w) { return named<QLineEdit>(w->form(), QStringLiteral("expenseTypeName")); }

// The list's parts, found by the names the list kit gives them.
ListStateView* body(QObject* tab) { return named<ListStateView>(tab, QStringLiteral("expenseTypesState")); }
Pager* pager(QObject* tab) { return named<Pager>(tab, QStringLiteral("expenseTypesPager")); }
SearchStrip* strip(QObject* tab) { return named<SearchStrip>(tab, QStringLiteral("expenseTypesStrip")); }
DocTable* table(QObject* tab) { return named<DocTable>(tab, QStringLiteral("expenseTypesTable")); }

using expenses::ExpenseTypesTab;

// Builds one page of rows, so never more than twenty however large n is. For 21 types the page
// still holds t1 to t20, and only the count sent beside it says that a second page exists.
Json manyTypes(int n)
{
    Json list = Json::array();
    for (int i = 0; i < std::min(n, 20); ++i)
        list.push_back(expenseType(("t" + std::to_string(i + 1)).c_str(), "Type"));
    return list;
}

// Opens the tab in a window against the scripted server and counts its fetches, so a test can tell
// which lists a save refreshed.
class ExpenseTypesTabTest : public ExpensesTest {
protected:
    ExpenseTypesTab* open()
    {
        tab = showInWindow(new ExpenseTypesTab);
        // A failed wait is recorded with EXPECT because ASSERT needs a function that returns void,
        // and this one hands back the tab.
        EXPECT_TRUE(settled());
        return tab;
    }
    // Waits for the tab's own list to leave Loading, whether it ends with rows, empty or in error.
    // The pick-list is not covered, so tests that count its fetches wait for it separately.
    bool settled()
    {
        return spinUntil([&] { return body(tab)->state() != ListStateView::State::Loading; });
    }
    // Reaches the save button through its busy slot. The static_cast is unchecked, so the slot
    // must really hold a TapButton.
    void press() { static_cast<TapButton*>(tab->form()->saveSlot()->button())->click(); }
    // Fetches of the list (twenty a page) and of the forms' pick-list (the first hundred).
    std::size_t listGets() const { return gets("20"); }
    std::size_t pickListGets() const { return gets("100"); }
    // Both lists are read from the same path, so the page size in the query is the one thing that
    // tells their requests apart. Changing either size in the app means changing the two callers
    // above.
    std::size_t gets(const std::string& per) const
    {
        std::size_t n = 0;
        for (const auto& r : requestsTo("GET", "/expense-types"))
            n += queryValue(r, "per") == per ? 1 : 0;
        return n;
    }

    // A QPointer becomes null if the window deletes the tab first, where a plain pointer would
    // dangle.
    QPointer<ExpenseTypesTab> tab;
};

TEST_F(ExpenseTypesTabTest, ListsTypesWithADashForNoDescriptionAndThePagerOnlyPastOnePage)
{
    server.on("GET", "/expense-types",
              Reply::json(typesPage(Json::array({expenseType("t1", "Rent", "Shop rent"), expenseType("t2", "Fuel")}), 2)));
    open();
    const RecordedRequest first = requestsTo("GET", "/expense-types").back();
    EXPECT_EQ(queryValue(first, "page"), "1");
    EXPECT_EQ(queryValue(first, "per"), "20");
    // Without a search the request must carry no other key, not even an empty search.
    for (const auto& [k, v] : first.queryItems)
        EXPECT_TRUE(k == "page" || k == "per") << k;
    DocTable* t = table(tab);
    ASSERT_EQ(t->rowCount(), 2);
    EXPECT_EQ(t->cellText(0, 0), QStringLiteral("Rent"));
    EXPECT_EQ(t->cellText(0, 1), QStringLiteral("Shop rent"));
    EXPECT_EQ(t->cellText(1, 1), QStringLiteral("—"));
    EXPECT_EQ(t->model()->columns()[2].fixedPx, ExpenseTypesTab::kActionsWidth);
    EXPECT_EQ(t->iconHoverLook().radius, 7);
    EXPECT_DOUBLE_EQ(t->iconHoverLook().opacity, 0.10);
    // The two sides of the page limit: 20 types fill one page exactly and need no pager, while 21
    // need a second page.
    const std::pair<int, bool> cases[] = {{20, false}, {21, true}};
    for (const auto& [count, shown] : cases) {
        server.on("GET", "/expense-types", Reply::json(typesPage(manyTypes(count), count)));
        // The new reply is scripted first and the family dropped afterwards, so that the refetch
        // gets the new page and not the old one.
        appState().expenseTypesFamily.invalidateAll();
        const std::int64_t pages = shown ? 2 : 1;
        // Waiting on the rows alone would not do for the second case, since the table already
        // holds 20 rows from the first. The page count going from 1 to 2 is what shows that the
        // new answer has arrived.
        ASSERT_TRUE(spinUntil([&] { return t->rowCount() == 20 && pager(tab)->pages() == pages; })) << count;
        EXPECT_EQ(!pager(tab)->isHidden() && pager(tab)->isShown(), shown) << count;
    }
    EXPECT_EQ(pager(tab)->text(), QStringLiteral("Page 1 of 2"));
}

TEST_F(ExpenseTypesTabTest, ASearchGoesToPageOneAndNamesItselfWhenNothingMatches)
{
    // 21 types give the list a second page, so the test can leave page one before it searches.
    server.on("GET", "/expense-types", Reply::json(typesPage(manyTypes(21), 21)));
    open();
    tab->setPage(2);
    ASSERT_TRUE(settled());
    server.on("GET", "/expense-types", Reply::json(typesPage(Json::array(), 0)));
    tab->applySearch(QStringLiteral(" zz"));
    // The page goes back to one at once, before the answer arrives. A search kept on page 2 would
    // ask for a page its results may not have.
    EXPECT_EQ(tab->page(), 1);
    ASSERT_TRUE(spinUntil([&] { return body(tab)->state() == ListStateView::State::Empty; }));
    // The leading space reaches the server as typed, and the message below quotes it the same way.
    EXPECT_EQ(queryValue(requestsTo("GET", "/expense-types").back(), "search"), " zz");
    EXPECT_EQ(body(tab)->message(), QStringLiteral("No results for \" zz\""));
    tab->applySearch(QString());
    // The state is Empty both before and after the search is cleared, so the wait is on the
    // message, which does change.
    ASSERT_TRUE(spinUntil([&] { return body(tab)->message() == QStringLiteral("No expense types found."); }));
}

TEST_F(ExpenseTypesTabTest, AFailedListShowsItsErrorWithoutRetry)
{
    // The server's error_message is what the list shows, with "Error: " put before it.
    server.on("GET", "/expense-types", Reply::json(Json{{"error_message", "Types are resting"}}, 500));
    open();
    ASSERT_EQ(body(tab)->state(), ListStateView::State::Error);
    EXPECT_EQ(body(tab)->message(), QStringLiteral("Error: Types are resting"));
    EXPECT_FALSE(body(tab)->retryButton()->isVisible());
    // The form stays usable.
    EXPECT_TRUE(strip(tab)->addButton()->isVisible());
}

TEST_F(ExpenseTypesTabTest, AddRefusesABlankNameThenPostsTrimmedAndRefreshesBothLists)
{
    // The callback does nothing; the subscription is there so that the pick-list is in use and its
    // refetch after the save can be counted.
    Subscription pickList = appState().expenseTypesAllProvider.subscribe([] {});
    open();
    // The first fetch has to be recorded before the save, so that a count of two at the end means
    // exactly one refetch.
    ASSERT_TRUE(spinUntil([&] { return pickListGets() == 1u; }));
    strip(tab)->addButton()->click();
    ASSERT_TRUE(tab->isFormOpen());
    EXPECT_FALSE(strip(tab)->addButton()->isVisible());
    EXPECT_EQ(tab->form()->title(), QStringLiteral("New Expense Type"));
    EXPECT_EQ(tab->form()->saveButton()->text(), QStringLiteral("Add"));
    nameField(tab)->setText(QStringLiteral("   "));
    press();
    EXPECT_EQ(fieldError(nameBox(tab)), QStringLiteral("Name is required"));
    // Gives a wrongly sent request time to reach the server, since checking at once could find no
    // POST merely because it was still under way.
    settle();
    EXPECT_TRUE(requestsTo("POST", "/expense-types").empty());

    server.on("POST", "/expense-types", Reply::json(Json{{"id", "t3"}}));
    nameField(tab)->setText(QStringLiteral("  Fuel  "));
    press();
    // The form closes only on success, so this is the sign that the reply has been handled and the
    // checks below can run.
    ASSERT_TRUE(spinUntil([&] { return !tab->isFormOpen(); }));
    const auto posts = requestsTo("POST", "/expense-types");
    ASSERT_EQ(posts.size(), 1u);
    // Parsing and dumping again removes any difference in white space but keeps the key order, so
    // the text can be compared directly.
    EXPECT_EQ(Json::parse(posts[0].body).dump(), R"({"name":"Fuel","description":""})");
    EXPECT_TRUE(strip(tab)->addButton()->isVisible());
    EXPECT_EQ(barText(), expenses::kTypeAdded);
    // Each list was fetched once before the save and once after it. The pick-list matters because
    // the expense forms offer their types from it.
    EXPECT_TRUE(spinUntil([&] { return listGets() == 2u && pickListGets() == 2u; }));
}

TEST_F(ExpenseTypesTabTest, EditFillsTheFormAndPutsBothKeysAlways)
{
    Subscription pickList = appState().expenseTypesAllProvider.subscribe([] {});
    server.on("GET", "/expense-types",
              Reply::json(typesPage(Json::array({expenseType("t1", "Rent", "Shop rent"), expenseType("t2", "Fuel")}), 2)));
    open();
    // Opens Fuel first and then Rent without closing the form, so anything left over from Fuel
    // would show in the checks below.
    tab->openEdit(tab->shownTypes()[1]);
    tab->openEdit(tab->shownTypes()[0]); // another row's edit fills the open form anew
    EXPECT_EQ(tab->form()->title(), QStringLiteral("Edit Expense Type"));
    EXPECT_EQ(tab->form()->saveButton()->text(), QStringLiteral("Update"));
    EXPECT_EQ(nameField(tab)->text(), QStringLiteral("Rent"));
    EXPECT_EQ(descriptionField(tab)->text(), QStringLiteral("Shop rent"));
    nameField(tab)->setText(QStringLiteral(" Shop Rent "));
    // The cleared description must travel as an empty string. Leaving the key out would not tell
    // the server that the text was removed.
    descriptionField(tab)->clear();
    server.on("PUT", "/expense-types/t1", Reply::json(Json::object()));
    // Taken just before the save, because this test does not wait for the pick-list's first fetch
    // and cannot count on a fixed number.
    const std::size_t pickBefore = pickListGets();
    press();
    ASSERT_TRUE(spinUntil([&] { return !tab->isFormOpen(); }));
    const auto puts = requestsTo("PUT", "/expense-types/t1");
    ASSERT_EQ(puts.size(), 1u);
    EXPECT_EQ(Json::parse(puts[0].body).dump(), R"({"name":"Shop Rent","description":""})");
    EXPECT_EQ(barText(), expenses::kTypeUpdated);
    EXPECT_TRUE(spinUntil([&] { return pickListGets() > pickBefore; }));
}

TEST_F(ExpenseTypesTabTest, AFailedSaveKeepsTheFormWithItsReason)
{
    // The two ways a save can fail: the server answers with a reason, which is shown as it is, or
    // no answer comes and the general text stands in for it.
    const struct {
        bool refused; // no server listens: a failure that is not the server's answer
        QString text;
    } cases[] = {
        {false, QStringLiteral("Name already taken")},
        {true, expenses::kTypeSaveFailed},
    };
    server.on("POST", "/expense-types", Reply::json(Json{{"error_message", "Name already taken"}}, 422));
    open();
    for (const auto& [refused, text] : cases) {
        // Nothing is expected to listen on port 1 of the loopback address, so the connection fails
        // without a reply. The first case points back at the scripted server.
        ApiConfig::setBaseUrlForTesting(refused ? QStringLiteral("http://127.0.0.1:1/api/v1") : server.baseUrl());
        tab->openAdd();
        nameField(tab)->setText(QStringLiteral("Rent"));
        const std::size_t before = listGets();
        press();
        // The form stays open after a failure, so the end of the save is seen in isSaving and not
        // in the form closing.
        ASSERT_TRUE(spinUntil([&] { return !tab->form()->isSaving(); })) << text.toStdString();
        EXPECT_EQ(tab->form()->error(), text);
        EXPECT_TRUE(tab->isFormOpen());
        EXPECT_EQ(nameField(tab)->text(), QStringLiteral("Rent"));
        settle();
        // The count is compared after settling, so a refetch started by the failure would have had
        // time to show up.
        EXPECT_EQ(listGets(), before); // nothing refreshed
    }
}

TEST_F(ExpenseTypesTabTest, AReplyForAFormReplacedMeanwhileReportsInTheBar)
{
    open();
    // The delay keeps the POST under way while the form is replaced; an immediate reply could
    // arrive before openEdit.
    server.on("POST", "/expense-types", Reply::json(Json{{"error_message", "Name already taken"}}, 422).after(300ms));
    tab->openAdd();
    nameField(tab)->setText(QStringLiteral("Rent"));
    press();
    ASSERT_TRUE(tab->form()->isSaving());
    // The fixture's second type is Fuel, so the form now belongs to t2 while the reply for the new
    // type is still due.
    tab->openEdit(tab->shownTypes()[1]); // another row's edit while the add is on its way
    // The busy state belongs to the save of the replaced form, so the new one must be ready to use
    // at once.
    EXPECT_FALSE(tab->form()->isSaving());
    // The form that sent the request is gone, so its failure goes to the message bar. Shown in the
    // form, it would look like an error about Fuel.
    ASSERT_TRUE(spinUntil([&] { return barText() == QStringLiteral("Name already taken"); }));
    EXPECT_EQ(tab->form()->error(), QString());
    EXPECT_EQ(nameField(tab)->text(), QStringLiteral("Fuel"));
}

TEST_F(ExpenseTypesTabTest, DeleteAsksByNameThenRefreshesAndConfirms)
{
    Subscription pickList = appState().expenseTypesAllProvider.subscribe([] {});
    open();
    ASSERT_TRUE(spinUntil([&] { return pickListGets() == 1u; }));
    server.on("DELETE", "/expense-types/t1", Reply::json(Json::object()));
    QString asked;
    // The timer is set before deleteType is called, so the dialog is answered even if the call
    // does not return until it closes. The texts are gathered before accept, while the dialog and
    // its labels still exist.
    QTimer::singleShot(50, [&] {
        auto* d = window.findChild<ConfirmDeleteDialog*>();
        ASSERT_NE(d, nullptr);
        // Each label ends with a bar, so the check for "Delete Expense Type|" needs a label that
        // ends there and cannot match the start of a longer text.
        for (QLabel* l : d->findChildren<QLabel*>())
            asked += l->text() + QLatin1Char('|');
        d->accept();
    });
    tab->deleteType(tab->shownTypes()[0]);
    ASSERT_TRUE(spinUntil([&] { return requestsTo("DELETE", "/expense-types/t1").size() == 1u; }));
    EXPECT_TRUE(spinUntil([&] { return barText() == QStringLiteral("Rent deleted"); }));
    EXPECT_TRUE(asked.contains(QStringLiteral("Delete Expense Type|"))) << asked.toStdString();
    EXPECT_TRUE(asked.contains(QStringLiteral("Delete \"Rent\"? This cannot be undone.")));
    // A delete refreshes the same two lists as a save, and each goes from one fetch to two.
    EXPECT_TRUE(spinUntil([&] { return listGets() == 2u && pickListGets() == 2u; }));
}

} // namespace
} // namespace orv::test

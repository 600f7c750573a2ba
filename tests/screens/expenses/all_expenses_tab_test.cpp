// The all-expenses tab against the loopback server: the query keys, the count and pager, the
// rows, the edit form and its update, and deleting.
#include "screens/expenses/all_expenses_tab.h"

#include "core/clock.h"
#include "expenses_fixture.h"
#include "providers/app_state.h"
#include "screens/expenses/expense_edit_form.h"
#include "screens/expenses/expense_rules.h"
#include "support/find_named.h"
#include "theme/app_theme.h"
#include "widgets/busy_slot.h"
#include "widgets/confirm_delete_dialog.h"
#include "widgets/date_field.h"
#include "widgets/doc_table.h"
#include "widgets/form_banner.h"
#include "widgets/form_field.h"
#include "widgets/id_combo_box.h"
#include "widgets/list_state_view.h"
#include "widgets/pager.h"
#include "widgets/search_strip.h"
#include "widgets/tap_button.h"
#include "widgets/text_button.h"

#include <QCalendarWidget>
#include <QDateTime>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

using namespace std::chrono_literals;

namespace orv::test {
namespace {

// The parts the tests reach, found by their object names.
QLabel* accountText(expenses::ExpenseEditForm* w) { return named<QLabel>(w, QStringLiteral("readOnlyBox")); }
QWidget* amountCell(expenses::ExpenseEditForm* w) { return named<QWidget>(w, QStringLiteral("editExpenseAmountCell")); }
QLineEdit* amountField(expenses::ExpenseEditForm* w)
{
    return named<QLineEdit>(w, QStringLiteral("editExpenseAmount"));
}
TapButton* backButton(expenses::ExpenseEditForm* w) { return named<TapButton>(w, QStringLiteral("expenseEditBack")); }
TextButton* cancelButton(expenses::ExpenseEditForm* w)
{
    return named<TextButton>(w, QStringLiteral("expenseEditCancel"));
}
DateField* dateField(expenses::ExpenseEditForm* w) { return named<DateField>(w, QStringLiteral("editExpenseDate")); }
QPlainTextEdit* descriptionField(expenses::ExpenseEditForm* w)
{
    return named<QPlainTextEdit>(w, QStringLiteral("editExpenseDescription"));
}
expenses::ExpenseEditForm* editForm(expenses::AllExpensesTab* w)
{
    return named<expenses::ExpenseEditForm>(w, QStringLiteral("expenseEditForm"));
}
FormBanner* errorBanner(expenses::ExpenseEditForm* w)
{
    return named<FormBanner>(w, QStringLiteral("expenseEditError"));
}
RowIconButton* fromClear(expenses::AllExpensesTab* w)
{
    return named<RowIconButton>(w, QStringLiteral("expensesFromClear"));
}
DateField* fromField(expenses::AllExpensesTab* w) { return named<DateField>(w, QStringLiteral("expensesFrom")); }
QLineEdit* merchantField(expenses::ExpenseEditForm* w)
{
    return named<QLineEdit>(w, QStringLiteral("editExpenseMerchant"));
}
RowIconButton* toClear(expenses::AllExpensesTab* w)
{
    return named<RowIconButton>(w, QStringLiteral("expensesToClear"));
}
DateField* toField(expenses::AllExpensesTab* w) { return named<DateField>(w, QStringLiteral("expensesTo")); }
IdComboBox* typeBox(expenses::ExpenseEditForm* w) { return named<IdComboBox>(w, QStringLiteral("editExpenseType")); }

// The list's parts, found by the names the list kit gives them.
ListStateView* expensesState(QObject* tab) { return named<ListStateView>(tab, QStringLiteral("expensesState")); }
DocTable* expensesTable(QObject* tab) { return named<DocTable>(tab, QStringLiteral("expensesTable")); }
Pager* expensesPager(QObject* tab) { return named<Pager>(tab, QStringLiteral("expensesPager")); }
SearchStrip* expensesStrip(QObject* tab) { return named<SearchStrip>(tab, QStringLiteral("expensesStrip")); }

using expenses::AllExpensesTab;

// The list is cut at 20 records, one page, while the caller passes the full count separately as
// the total. So manyExpenses(21) gives a full first page of 20 rows and manyExpenses(0) an empty
// array.
Json manyExpenses(int n)
{
    Json list = Json::array();
    for (int i = 0; i < std::min(n, 20); ++i)
        list.push_back(expenseRecord(i + 1, 100));
    return list;
}

// Fixture for the tab tests. A test that needs special replies or a fixed clock sets them before
// open(), because opening the tab already fetches the list. Without a reply of its own, the list
// holds one expense.
class AllExpensesTabTest : public ExpensesTest {
protected:
    void TearDown() override
    {
        ExpensesTest::TearDown();
        // The clock source is global state, so a fixed time set by one test would otherwise carry
        // over into the next. It is cleared after the base teardown has run.
        clock::setSource(nullptr);
    }
    // tab has to be assigned before settled() is called, since settled() looks for the list state
    // inside it. A load that hangs is recorded as a failure, but the test carries on.
    AllExpensesTab* open()
    {
        tab = showInWindow(new AllExpensesTab);
        EXPECT_TRUE(settled());
        return tab;
    }
    // Any state other than Loading counts, Error included, so open() also works for a failing
    // list. A test that waits for a reload to succeed must name the state or value it expects,
    // because the old state may already satisfy this check.
    bool settled()
    {
        return spinUntil([&] { return expensesState(tab)->state() != ListStateView::State::Loading; });
    }
    std::vector<RecordedRequest> gets() const { return requestsTo("GET", "/expenses"); }
    void update() { named<TapButton>(tab, QStringLiteral("updateExpense"))->click(); }

    // A QPointer turns null when the widget is destroyed, so the member can't be left dangling if
    // the tab goes before the fixture does.
    QPointer<AllExpensesTab> tab;
};

TEST_F(AllExpensesTabTest, QueryKeysAreSentOnlyWhenSetAndEachChangeGoesToPageOne)
{
    open();
    // gets() returns a temporary vector, so the request is copied out of it; a reference to back()
    // would dangle after this line.
    RecordedRequest first = gets().back();
    EXPECT_EQ(queryValue(first, "page"), "1");
    EXPECT_EQ(queryValue(first, "per"), "20");
    // With no filter set, the search and date keys must be absent altogether, not sent with empty
    // values.
    for (const auto& [k, v] : first.queryItems)
        EXPECT_TRUE(k == "page" || k == "per") << k;
    EXPECT_EQ(expensesStrip(tab)->count(), std::optional<QString>(QStringLiteral("1 expenses")));
    // Moves off page one first, as the reset caused by the date change couldn't be seen otherwise.
    // The page number is accepted although the list has a single page.
    tab->setPage(3);
    tab->setFromDate(QStringLiteral("2026-03-01"));
    EXPECT_EQ(tab->page(), 1);
    tab->setToDate(QStringLiteral("2026-03-31"));
    // The spaces around the word are deliberate: the search text is expected in the query exactly
    // as given, untrimmed.
    tab->setSearch(QStringLiteral("  naivas "));
    ASSERT_TRUE(settled());
    // Requests sent close together may reach the server in any order: find the last key's.
    RecordedRequest last;
    // An empty path marks last as not found yet. The recorded requests are scanned again on each
    // turn until one carries the search text, and that one must also hold both dates, since the
    // filters add up.
    ASSERT_TRUE(spinUntil([&] {
        for (const RecordedRequest& r : gets())
            if (queryValue(r, "search") == "  naivas ")
                last = r;
        return !last.path.empty();
    }));
    EXPECT_EQ(queryValue(last, "page"), "1");
    EXPECT_EQ(queryValue(last, "start_date"), "2026-03-01");
    EXPECT_EQ(queryValue(last, "end_date"), "2026-03-31");
    // isHidden() reads the button's own flag, so the answer doesn't depend on whether its parents
    // are on screen. The checks after the click don't wait, so clearing has to update the button
    // and the key at once.
    EXPECT_FALSE(fromClear(tab)->isHidden());
    fromClear(tab)->click();
    EXPECT_TRUE(fromClear(tab)->isHidden());
    EXPECT_EQ(tab->key().startDate, QString());
}

TEST_F(AllExpensesTabTest, DatePickersOpenOnTodayAndAPickedDayFiltersFromPageOne)
{
    // Noon keeps the moment well inside the 17th. The source returns microseconds, hence the
    // factor of 1000, and the lambda holds its own copy of the value because it is still installed
    // when the test body has ended.
    const QDateTime now(QDate(2026, 3, 17), QTime(12, 0));
    clock::setSource([ms = now.toMSecsSinceEpoch()] { return ms * 1000; });
    open();
    tab->setFromDate(QStringLiteral("2026-01-02"));
    // The field is given a day in January as well, so that a picker opening on the field's own
    // date would be told apart from one opening on today.
    fromField(tab)->setDate(QDate(2026, 1, 2));
    tab->setPage(2);
    // Both open on today, whatever the field holds.
    for (DateField* field : {fromField(tab), toField(tab)}) {
        OverlayDialog* picker = field->openPicker();
        auto* calendar = test::named<QCalendarWidget>(picker, "datePickerCalendar");
        ASSERT_NE(calendar, nullptr);
        EXPECT_EQ(calendar->selectedDate(), QDate(2026, 3, 17));
        EXPECT_EQ(calendar->minimumDate(), QDate(2000, 1, 1));
        EXPECT_EQ(calendar->maximumDate(), QDate(2100, 1, 1));
        // Rejecting closes the picker without choosing a day, so the To field is still unset when
        // it is opened again below.
        picker->reject();
    }
    OverlayDialog* picker = toField(tab)->openPicker();
    // Selecting a day on the calendar is not yet a choice; accept() hands it on. The test then
    // waits for the key to change before it reads the field and the page.
    test::named<QCalendarWidget>(picker, "datePickerCalendar")->setSelectedDate(QDate(2026, 3, 9));
    picker->accept();
    ASSERT_TRUE(spinUntil([&] { return tab->key().endDate == QStringLiteral("2026-03-09"); }));
    EXPECT_EQ(toField(tab)->text(), QStringLiteral("2026-03-09"));
    EXPECT_EQ(tab->page(), 1);
    EXPECT_FALSE(toClear(tab)->isHidden());
}

TEST_F(AllExpensesTabTest, RowsShowAsWrittenAndThePagerOnlyPastOnePage)
{
    // The second record lacks merchant, type and account and has an empty date, while the third
    // has an empty merchant. Missing and empty values must both come out as a dash.
    server.on("GET", "/expenses",
              Reply::json(expensesPage(Json::array({expenseRecord(1, 1500),
                                                    Json{{"id", "ex_2"}, {"amount", 20}, {"expense_date", ""}},
                                                    expenseRecord(3, 5, "Fuel", {{"merchant_name", ""}})}),
                                       3)));
    open();
    DocTable* t = expensesTable(tab);
    ASSERT_EQ(t->rowCount(), 3);
    EXPECT_EQ(t->cellText(0, 0), QStringLiteral("5 Mar 2026"));
    EXPECT_EQ(t->cellText(0, 1), QStringLiteral("Merchant 1"));
    EXPECT_EQ(t->cellText(0, 2), QStringLiteral("Rent"));
    EXPECT_EQ(t->cellText(0, 3), QStringLiteral("1000 — Cash"));
    EXPECT_EQ(t->cellText(0, 4), QStringLiteral("Ksh 1,500.00"));
    EXPECT_EQ(t->cell(0, 4).color, std::optional<QColor>(theme::primary));
    // Stops before column 4, because this record does have an amount.
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(t->cellText(1, c), QStringLiteral("—")) << c;
    EXPECT_EQ(t->cellText(2, 1), QStringLiteral("—"));
    // The headings: small bold capitals.
    const QFont heading = t->view()->horizontalHeader()->font();
    EXPECT_EQ(heading.pixelSize(), 11);
    EXPECT_EQ(heading.weight(), QFont::Bold);
    // The row buttons' tint: rounder and fainter than the other lists'.
    EXPECT_EQ(t->iconHoverLook().radius, 7);
    EXPECT_DOUBLE_EQ(t->iconHoverLook().opacity, 0.10);
    // The edge of a 20-row page: 20 expenses still fit on one page and hide the pager, 21 need a
    // second page and show it.
    const std::pair<int, bool> cases[] = {{0, false}, {20, false}, {21, true}};
    for (const auto& [count, shown] : cases) {
        // The new reply must be in place before the invalidation, which triggers the refetch.
        // Waiting for the count text rather than for a settled state makes sure that the new list
        // is the one being checked.
        server.on("GET", "/expenses", Reply::json(expensesPage(manyExpenses(count), count)));
        appState().expensesFamily.invalidateAll();
        ASSERT_TRUE(spinUntil([&] { return expensesStrip(tab)->count() == expenses::countText(count); })) << count;
        // The pager has its own shown state besides the widget's hidden flag, and it counts as
        // visible here if both agree.
        EXPECT_EQ(expensesPager(tab)->isShown() && !expensesPager(tab)->isHidden(), shown) << count;
        if (count == 0)
            EXPECT_EQ(expensesState(tab)->message(), QStringLiteral("No expenses recorded yet."));
    }
}

TEST_F(AllExpensesTabTest, AFailedListOffersRetryAndShowsNoCount)
{
    server.on("GET", "/expenses", Reply::json(Json{{"error_message", "Ledger offline"}}, 500));
    open();
    ASSERT_EQ(expensesState(tab)->state(), ListStateView::State::Error);
    EXPECT_EQ(expensesState(tab)->message(), QStringLiteral("Ledger offline"));
    // A failed load has no known total, so the strip holds no count at all instead of a zero.
    EXPECT_EQ(expensesStrip(tab)->count(), std::nullopt);
    ASSERT_TRUE(expensesState(tab)->retryButton()->isVisible());
    server.on("GET", "/expenses", Reply::json(expensesPage(Json::array({expenseRecord(1, 1500)}), 1)));
    expensesState(tab)->retryButton()->click();
    // Waits for Content by name, since settled() accepts Error too and could return before the
    // retry has been answered.
    ASSERT_TRUE(spinUntil([&] { return expensesState(tab)->state() == ListStateView::State::Content; }));
    EXPECT_EQ(expensesStrip(tab)->count(), std::optional<QString>(QStringLiteral("1 expenses")));
}

TEST_F(AllExpensesTabTest, DeletingTheOnlyRowOfPageTwoStepsBackToPageOne)
{
    // Twenty-one expenses, twenty a page; the delete takes the last one away.
    auto count = std::make_shared<std::atomic<int>>(21);
    // Serves the slice that belongs to the requested page. With 21 expenses, page 2 covers index
    // 20 alone, which is ex_21; once the count drops to 20, page 2 is empty and page 1 holds 20
    // rows. The handlers share the count through the pointer, and it is atomic so they may run on
    // another thread than the test.
    server.on("GET", "/expenses", [count](const RecordedRequest& r) {
        const int n = *count, page = std::stoi(queryValue(r, "page"));
        Json list = Json::array();
        for (int i = (page - 1) * 20; i < std::min(n, page * 20); ++i)
            list.push_back(expenseRecord(i + 1, 100));
        return Reply::json(expensesPage(std::move(list), n));
    });
    server.on("DELETE", "/expenses/ex_21", [count](const RecordedRequest&) {
        --*count;
        return Reply::json(Json::object());
    });
    open();
    tab->setPage(2);
    // Page one has 20 rows, so a single row proves that page two has arrived and that index 0
    // below is ex_21.
    ASSERT_TRUE(spinUntil([&] { return tab->shownExpenses().size() == 1u; }));
    // The answer is scheduled before deleteExpense() is called, so it arrives while the dialog is
    // open even if that call blocks. A failed ASSERT in here leaves just the lambda, not the test.
    QTimer::singleShot(50, [&] {
        auto* d = window.findChild<ConfirmDeleteDialog*>();
        ASSERT_NE(d, nullptr);
        d->accept();
    });
    tab->deleteExpense(tab->shownExpenses()[0]);
    // Both conditions are needed: the page number can change before the rows of page one have been
    // loaded.
    ASSERT_TRUE(spinUntil([&] { return tab->page() == 1 && tab->shownExpenses().size() == 20u; }));
    EXPECT_EQ(expensesStrip(tab)->count(), std::optional<QString>(expenses::countText(20)));
    EXPECT_EQ(expensesState(tab)->state(), ListStateView::State::Content);
    EXPECT_EQ(expensesPager(tab)->pages(), 1);
    EXPECT_FALSE(expensesPager(tab)->isShown() && !expensesPager(tab)->isHidden());
    EXPECT_TRUE(spinUntil([&] { return barText() == expenses::kDeleted; }));
}

TEST_F(AllExpensesTabTest, EditStartsFromTheExpenseAndSendsAllFiveKeys)
{
    open();
    // Search and page are moved off their defaults so that the end of the test can tell whether an
    // edit preserves them.
    tab->setSearch(QStringLiteral("Merchant"));
    tab->setPage(2);
    ASSERT_TRUE(settled());
    tab->startEdit(tab->shownExpenses()[0]);
    ASSERT_TRUE(tab->isEditing());
    expenses::ExpenseEditForm* form = editForm(tab);
    // The form shows a plain number without currency or thousands separator, unlike the list, and
    // cuts the server's timestamp down to its day.
    EXPECT_EQ(amountField(form)->text(), QStringLiteral("1500.00"));
    EXPECT_EQ(dateField(form)->text(), QStringLiteral("2026-03-05"));
    EXPECT_EQ(accountText(form)->text(), QStringLiteral("1000 — Cash"));
    ASSERT_TRUE(spinUntil([&] { return form->typeListShown(); }));
    merchantField(form)->clear();
    descriptionField(form)->clear();
    // Zero is refused in the form itself, with the error on the amount's cell. The count of one
    // PUT further down confirms that this first attempt sent nothing.
    amountField(form)->setText(QStringLiteral("0"));
    update();
    EXPECT_EQ(fieldError(amountCell(form)), expenses::kEditAmountInvalid);
    // Spaces around the amount are accepted and dropped: " 75 " goes out as the number 75.0.
    amountField(form)->setText(QStringLiteral(" 75 "));
    server.on("PUT", "/expenses/ex_1", Reply::json(Json::object()));
    update();
    ASSERT_TRUE(spinUntil([&] { return !tab->isEditing(); }));
    const auto puts = requestsTo("PUT", "/expenses/ex_1");
    ASSERT_EQ(puts.size(), 1u);
    // Comparing the dumped text pins the order of the keys and the amount's type as well as the
    // values. The cleared merchant and description are sent as empty strings, and the untouched
    // date goes back with its original time.
    EXPECT_EQ(Json::parse(puts[0].body).dump(),
              R"({"expense_type_id":"t1","amount":75.0,"merchant_name":"","description":"","expense_date":"2026-03-05T10:30:00Z"})");
    EXPECT_EQ(barText(), expenses::kUpdated);
    // The list comes back on the page and search it had.
    EXPECT_EQ(tab->page(), 2);
    EXPECT_EQ(tab->key().search, QStringLiteral("Merchant"));
}

TEST_F(AllExpensesTabTest, AnEditKeepsTheServersDateUnlessADayIsChosen)
{
    server.on("GET", "/expenses",
              Reply::json(expensesPage(Json::array({expenseRecord(1, 1500, "Rent", {{"expense_date", "2026-12-05 10:00:00"}}),
                                                    expenseRecord(2, 20, "Rent", {{"expense_date", "05/12/2026"}})}),
                                       2)));
    // The cases update two different expenses, so the reply is registered for the common prefix of
    // their paths.
    server.onPrefix("PUT", "/expenses/", Reply::json(Json::object()));
    open();
    // An untouched date is sent back exactly as the server wrote it, time included, even if the
    // form couldn't read it and shows its placeholder. A picked day replaces the whole value, so
    // "2026-12-05 10:00:00" becomes "2026-12-07" without a time.
    const struct {
        int row;
        std::optional<QDate> pick; // a day chosen on the calendar, or none
        // shown is the field's text before any picking, which is why the second case still expects
        // the 5th.
        const char* shown;
        const char* sent;
    } cases[] = {
        {0, std::nullopt, "2026-12-05", "2026-12-05 10:00:00"},
        {0, QDate(2026, 12, 7), "2026-12-05", "2026-12-07"},
        {1, std::nullopt, "YYYY-MM-DD", "05/12/2026"},
    };
    std::size_t sentSoFar = 0;
    for (const auto& c : cases) {
        tab->startEdit(tab->shownExpenses()[std::size_t(c.row)]);
        expenses::ExpenseEditForm* form = editForm(tab);
        ASSERT_TRUE(spinUntil([&] { return form->typeListShown(); }));
        EXPECT_EQ(dateField(form)->text().toStdString(), c.shown) << c.sent;
        // Changes something other than the date, so that each case is a real edit even where no
        // day is picked.
        merchantField(form)->setText(QStringLiteral("Naivas"));
        if (c.pick) {
            OverlayDialog* picker = dateField(form)->openPicker();
            test::named<QCalendarWidget>(picker, "datePickerCalendar")->setSelectedDate(*c.pick);
            picker->accept();
        }
        update();
        ASSERT_TRUE(spinUntil([&] { return !tab->isEditing(); }));
        // Collects the PUTs to both expenses, so the running total checks that each case sent
        // exactly one and that back() belongs to the current case.
        std::vector<RecordedRequest> puts;
        for (const auto& r : server.requests())
            if (r.method == "PUT")
                puts.push_back(r);
        ASSERT_EQ(puts.size(), ++sentSoFar);
        EXPECT_EQ(Json::parse(puts.back().body)["expense_date"], c.sent);
        EXPECT_EQ(Json::parse(puts.back().body)["merchant_name"], "Naivas");
    }
}

TEST_F(AllExpensesTabTest, AnUnlistedTypeIsKeptAndShownByItsName)
{
    server.on("GET", "/expenses",
              Reply::json(expensesPage(Json::array({expenseRecord(1, 10, "Legacy", {{"expense_type_id", "t9"}})}), 1)));
    open();
    tab->startEdit(tab->shownExpenses()[0]);
    // The check has to wait for the type list, because its arrival is the moment at which a type
    // that isn't in it could be lost.
    ASSERT_TRUE(spinUntil([&] { return editForm(tab)->typeListShown(); }));
    EXPECT_EQ(typeBox(editForm(tab))->chosenId(), std::optional<QString>(QStringLiteral("t9")));
    EXPECT_EQ(typeBox(editForm(tab))->currentText(), QStringLiteral("Legacy"));
}

TEST_F(AllExpensesTabTest, LeavingDuringASlowUpdateReportsInTheBarAndTheNextEditStartsClean)
{
    open();
    tab->startEdit(tab->shownExpenses()[0]);
    // The delay keeps the update in flight long enough to leave the form and open it again before
    // the failure comes back.
    server.on("PUT", "/expenses/ex_1", Reply::json(Json{{"error_message", "Locked"}}, 422).after(300ms));
    update();
    ASSERT_TRUE(editForm(tab)->isSaving());
    // Back stays usable while saving, Cancel doesn't. Leaving closes the form at once but does not
    // call off the request.
    EXPECT_TRUE(backButton(editForm(tab))->isEnabled());
    EXPECT_FALSE(cancelButton(editForm(tab))->isEnabled());
    backButton(editForm(tab))->click();
    EXPECT_FALSE(tab->isEditing());
    tab->startEdit(tab->shownExpenses()[0]);
    EXPECT_FALSE(editForm(tab)->isSaving());
    // The late failure belongs to the edit that was left, so its message goes to the bar and the
    // newly opened form must not show it in its own banner.
    ASSERT_TRUE(spinUntil([&] { return barText() == QStringLiteral("Locked"); }));
    EXPECT_TRUE(errorBanner(editForm(tab))->isHidden());
}

TEST_F(AllExpensesTabTest, AnUpdateThatLandsWhileTheTabIsHiddenStillClosesItsForm)
{
    open();
    tab->startEdit(tab->shownExpenses()[0]);
    ASSERT_TRUE(spinUntil([&] { return editForm(tab)->typeListShown(); }));
    server.on("PUT", "/expenses/ex_1", Reply::json(Json::object()).after(300ms));
    update();
    ASSERT_TRUE(editForm(tab)->isSaving());
    tab->hide(); // another part of the application is shown meanwhile
    // The server records the request about 300 ms before it is answered, so the count alone would
    // end the wait too early; the form must also have stopped saving.
    ASSERT_TRUE(spinUntil([&] { return requestsTo("PUT", "/expenses/ex_1").size() == 1u && !editForm(tab)->isSaving(); }));
    EXPECT_FALSE(tab->isEditing());
    EXPECT_EQ(barText(), expenses::kUpdated);
    // Showing the tab again must not bring the finished edit back.
    tab->show();
    EXPECT_FALSE(tab->isEditing());
    EXPECT_TRUE(errorBanner(editForm(tab))->isHidden());
}

TEST_F(AllExpensesTabTest, DeleteAsksWithTheAmountThenRefetches)
{
    open();
    server.on("DELETE", "/expenses/ex_1", Reply::json(Json::object()));
    QString asked;
    QTimer::singleShot(50, [&] {
        auto* d = window.findChild<ConfirmDeleteDialog*>();
        ASSERT_NE(d, nullptr);
        // Each label's text is followed by a bar, so the later match on "Delete Expense|" also
        // proves that the title ends there.
        for (QLabel* l : d->findChildren<QLabel*>())
            asked += l->text() + QLatin1Char('|');
        d->accept();
    });
    // Taken before the delete, so that a higher number afterwards can be put down to the refetch.
    const std::size_t before = gets().size();
    tab->deleteExpense(tab->shownExpenses()[0]);
    ASSERT_TRUE(spinUntil([&] { return requestsTo("DELETE", "/expenses/ex_1").size() == 1u && gets().size() > before; }));
    EXPECT_TRUE(asked.contains(QStringLiteral("Delete Expense|"))) << asked.toStdString();
    EXPECT_TRUE(asked.contains(QStringLiteral("Delete expense of Ksh 1,500.00? This cannot be undone.")));
    EXPECT_TRUE(spinUntil([&] { return barText() == expenses::kDeleted; }));
}

} // namespace
} // namespace orv::test

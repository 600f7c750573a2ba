// The new-expense tab against the loopback server: its pick-lists while they load and after they
// fail, the checks, the body it posts and what success and failure do.
#include "screens/expenses/new_expense_tab.h"

#include "expenses_fixture.h"
#include "providers/app_state.h"
#include "screens/expenses/expense_rules.h"
#include "support/find_named.h"
#include "widgets/busy_slot.h"
#include "widgets/date_field.h"
#include "widgets/form_banner.h"
#include "widgets/form_field.h"
#include "widgets/id_combo_box.h"
#include "widgets/tap_button.h"
#include "widgets/text_button.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

namespace orv::test {
namespace {

using expenses::NewExpenseTab;

// The parts the tests reach, found by their object names.
IdComboBox* accountBox(expenses::NewExpenseTab* w) { return named<IdComboBox>(w, QStringLiteral("paidFromAccount")); }
// The cells are what fieldError is asked about, while values are set and read on the boxes and
// line edits.
QWidget* accountCell(expenses::NewExpenseTab* w) { return named<QWidget>(w, QStringLiteral("paidFromAccountCell")); }
QWidget* amountCell(expenses::NewExpenseTab* w) { return named<QWidget>(w, QStringLiteral("expenseAmountCell")); }
QLineEdit* amountField(expenses::NewExpenseTab* w) { return named<QLineEdit>(w, QStringLiteral("expenseAmount")); }
TextButton* cancelButton(expenses::NewExpenseTab* w) { return named<TextButton>(w, QStringLiteral("cancelExpense")); }
DateField* dateField(expenses::NewExpenseTab* w) { return named<DateField>(w, QStringLiteral("expenseDate")); }
FormBanner* errorBanner(expenses::NewExpenseTab* w) { return named<FormBanner>(w, QStringLiteral("expenseFormError")); }
QLineEdit* merchantField(expenses::NewExpenseTab* w) { return named<QLineEdit>(w, QStringLiteral("expenseMerchant")); }
IdComboBox* typeBox(expenses::NewExpenseTab* w) { return named<IdComboBox>(w, QStringLiteral("expenseType")); }
QWidget* typeCell(expenses::NewExpenseTab* w) { return named<QWidget>(w, QStringLiteral("expenseTypeCell")); }

class NewExpenseTabTest : public ExpensesTest {
protected:
    // Waits until both pick-lists have left Loading; a failed list counts as finished. Tests that
    // keep a list loading on purpose show the tab themselves, since this wait could not succeed
    // for them.
    NewExpenseTab* open()
    {
        tab = showInWindow(new NewExpenseTab);
        EXPECT_TRUE(spinUntil([&] {
            return tab->typeState() != NewExpenseTab::PickState::Loading &&
                   tab->accountState() != NewExpenseTab::PickState::Loading;
        }));
        return tab;
    }
    void record() { named<TapButton>(tab, QStringLiteral("recordExpense"))->click(); }
    // Gives a null Json when nothing was posted, so a comparison fails with a readable difference
    // instead of calling back() on an empty list.
    Json lastPost() const
    {
        const auto posts = requestsTo("POST", "/expenses");
        return posts.empty() ? Json() : Json::parse(posts.back().body);
    }

    // Becomes null if the window deletes the tab first.
    QPointer<NewExpenseTab> tab;
};

TEST_F(NewExpenseTabTest, PickListsAreFilledAndTheDateStartsToday)
{
    open();
    ASSERT_EQ(typeBox(tab)->count(), 2);
    EXPECT_EQ(typeBox(tab)->itemText(1), QStringLiteral("Fuel"));
    // Only the active accounts are offered.
    ASSERT_EQ(accountBox(tab)->count(), 2);
    // Each item joins the account's code and name, the same form accountText gives in the list.
    EXPECT_EQ(accountBox(tab)->itemText(0), QStringLiteral("1000 — Cash"));
    EXPECT_EQ(dateField(tab)->text(), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    // The fields line up: one height, and the date alone on its row as wide as the amount above.
    settle();
    // Sizes are compared after settling, because a layout may still be pending right after the tab
    // is shown.
    EXPECT_EQ(dateField(tab)->height(), amountField(tab)->height());
    EXPECT_EQ(typeBox(tab)->height(), amountField(tab)->height());
    EXPECT_EQ(dateField(tab)->width(), amountField(tab)->width());
    // The calendar opens on the field's day.
    dateField(tab)->setDate(QDate(2001, 5, 5));
    // The picker comes back while it is still open, so its calendar can be inspected here. The
    // date set above lies far from today, which shows that the calendar follows the field and not
    // the current day.
    OverlayDialog* picker = dateField(tab)->openPicker();
    auto* calendar = test::named<QCalendarWidget>(picker, "datePickerCalendar");
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->selectedDate(), QDate(2001, 5, 5));
    EXPECT_EQ(calendar->minimumDate(), QDate(2000, 1, 1));
    // Closes the dialog without choosing a day.
    picker->reject();
}

TEST_F(NewExpenseTabTest, BadAmountsAndMissingPicksAreRefused)
{
    open();
    // One press on the untouched form marks all three fields, so the checks do not stop at the
    // first one that fails.
    record();
    EXPECT_EQ(fieldError(typeCell(tab)), QStringLiteral("Required"));
    EXPECT_EQ(fieldError(accountCell(tab)), QStringLiteral("Required"));
    EXPECT_EQ(fieldError(amountCell(tab)), QStringLiteral("Required"));
    // With both picks made, the amount is the one thing left that can hold the record back.
    typeBox(tab)->setChosenId(QStringLiteral("t1"));
    accountBox(tab)->setChosenId(QStringLiteral("a1"));
    for (const char* bad : {"0", "-5", "abc"}) {
        amountField(tab)->setText(QString::fromUtf8(bad));
        record();
        EXPECT_EQ(fieldError(amountCell(tab)), expenses::kNewAmountInvalid) << bad;
    }
    // Leaves time for a wrongly sent request to arrive before the server's record is checked.
    settle();
    EXPECT_TRUE(requestsTo("POST", "/expenses").empty());
    // Faults tied to a field are shown at that field, and the banner stays hidden for them.
    EXPECT_TRUE(errorBanner(tab)->isHidden());
}

TEST_F(NewExpenseTabTest, ALoadingOrFailedPickListLeavesTheBannerToSpeak)
{
    // The server takes the request and never answers, which holds the type list in Loading for the
    // whole test.
    server.on("GET", "/expense-types", Reply::silence());
    server.on("GET", "/accounting/accounts", Reply::json(Json{{"error_message", "No chart"}}, 500));
    tab = showInWindow(new NewExpenseTab);
    // Waits for the accounts alone, since the type list will not finish.
    ASSERT_TRUE(spinUntil([&] { return tab->accountState() == NewExpenseTab::PickState::Error; }));
    EXPECT_EQ(tab->typeState(), NewExpenseTab::PickState::Loading);
    EXPECT_EQ(tab->accountErrorText(), QStringLiteral("Error: No chart"));
    // A valid amount gets past the field check, so the missing picks are what stops the record.
    amountField(tab)->setText(QStringLiteral("10"));
    record();
    // Neither list can offer a choice here, and the banner asks for the type first. With no list
    // to choose from, the banner has to say what is missing.
    EXPECT_EQ(errorBanner(tab)->text(), expenses::kPickType);
    EXPECT_FALSE(errorBanner(tab)->isHidden());
}

TEST_F(NewExpenseTabTest, AFailedTypeListThenLoadingAccountsStopAtTheirBanners)
{
    // The reverse of the test above: now the types fail and the accounts keep loading.
    server.on("GET", "/expense-types", Reply::json(Json{{"error_message", "No types"}}, 500));
    server.on("GET", "/accounting/accounts", Reply::silence());
    tab = showInWindow(new NewExpenseTab);
    ASSERT_TRUE(spinUntil([&] { return tab->typeState() == NewExpenseTab::PickState::Error; }));
    EXPECT_EQ(tab->typeErrorText(), QStringLiteral("Error: No types"));
    EXPECT_EQ(tab->accountState(), NewExpenseTab::PickState::Loading);
    amountField(tab)->setText(QStringLiteral("10"));
    record();
    EXPECT_EQ(errorBanner(tab)->text(), expenses::kPickType);
    // Once the types are there, the account list still loading is what the banner asks for.
    server.on("GET", "/expense-types", Reply::json(typesPage(Json::array({expenseType("t1", "Rent")}), 1)));
    // The failed answer stays until the provider is invalidated, so scripting a new reply alone
    // would not bring the types in.
    appState().expenseTypesAllProvider.invalidate();
    ASSERT_TRUE(spinUntil([&] { return tab->typeState() == NewExpenseTab::PickState::List; }));
    typeBox(tab)->setChosenId(QStringLiteral("t1"));
    record();
    // The type is chosen now, so the same press gets one check further and stops at the account.
    EXPECT_EQ(errorBanner(tab)->text(), expenses::kPickAccount);
    EXPECT_FALSE(errorBanner(tab)->isHidden());
    EXPECT_EQ(tab->accountState(), NewExpenseTab::PickState::Loading);
    settle();
    // None of the presses may have posted anything, as an account was missing each time.
    EXPECT_TRUE(requestsTo("POST", "/expenses").empty());
}

TEST_F(NewExpenseTabTest, RecordPostsTheBodyReturnsToTheListAndRefetches)
{
    // Starts in the "new" section so that the move to "all" after the save can be seen.
    appState().expensesSectionProvider.set(QStringLiteral("new"));
    open();
    typeBox(tab)->setChosenId(QStringLiteral("t1"));
    accountBox(tab)->setChosenId(QStringLiteral("a1"));
    amountField(tab)->setText(QStringLiteral(" 12.5 "));
    // Blanks count as typed, so the body below carries an empty merchant_name. The description was
    // not touched and its key is missing.
    merchantField(tab)->setText(QStringLiteral("   "));
    dateField(tab)->setDate(QDate(2026, 3, 5));
    server.on("POST", "/expenses", Reply::json(Json{{"id", "ex_9"}}, 201));
    // A watched list key fetches again after the save.
    auto list = appState().expensesFamily(ExpensesQuery{});
    Subscription watch = list.subscribe([] {});
    // The first fetch must be finished before the requests are counted, or it could be taken for
    // the refetch after the save.
    ASSERT_TRUE(spinUntil([&] { return list.get().valueOrNull() != nullptr; }));
    const std::size_t before = requestsTo("GET", "/expenses").size();
    record();
    // The change of section marks the end of a successful save, so the body and the bar are read
    // after it.
    ASSERT_TRUE(spinUntil([&] { return appState().expensesSectionProvider.get() == QStringLiteral("all"); }));
    EXPECT_EQ(lastPost().dump(),
              R"({"expense_type_id":"t1","amount":12.5,"paid_from_account_id":"a1","merchant_name":"","expense_date":"2026-03-05"})");
    EXPECT_EQ(barText(), expenses::kRecorded);
    EXPECT_TRUE(spinUntil([&] { return requestsTo("GET", "/expenses").size() > before; }));
}

TEST_F(NewExpenseTabTest, AFailedRecordKeepsTheFormAndShowsWhy)
{
    open();
    typeBox(tab)->setChosenId(QStringLiteral("t1"));
    accountBox(tab)->setChosenId(QStringLiteral("a1"));
    amountField(tab)->setText(QStringLiteral("40"));
    server.on("POST", "/expenses", Reply::json(Json{{"error_message", "Period closed"}}, 422));
    record();
    // A failure does not change the section, so the end of the save is seen in isSaving.
    ASSERT_TRUE(spinUntil([&] { return !tab->isSaving(); }));
    EXPECT_EQ(errorBanner(tab)->text(), QStringLiteral("Period closed"));
    // The typed amount is kept, so the user can correct the cause and record again without filling
    // in the form anew.
    EXPECT_EQ(amountField(tab)->text(), QStringLiteral("40"));
    cancelButton(tab)->click();
    EXPECT_EQ(appState().expensesSectionProvider.get(), QStringLiteral("all"));
}

} // namespace
} // namespace orv::test

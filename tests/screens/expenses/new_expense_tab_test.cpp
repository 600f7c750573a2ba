// The new-expense tab against the loopback server: its pick-lists while they load and after they
// fail, the checks, the body it posts and what success and failure do.
#include "screens/expenses/new_expense_tab.h"

#include "expenses_fixture.h"
#include "providers/app_state.h"
#include "screens/expenses/expense_rules.h"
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

class NewExpenseTabTest : public ExpensesTest {
protected:
    NewExpenseTab* open()
    {
        tab = showInWindow(new NewExpenseTab);
        EXPECT_TRUE(spinUntil([&] {
            return tab->typeState() != NewExpenseTab::PickState::Loading &&
                   tab->accountState() != NewExpenseTab::PickState::Loading;
        }));
        return tab;
    }
    void record() { static_cast<TapButton*>(tab->saveSlot()->button())->click(); }
    Json lastPost() const
    {
        const auto posts = requestsTo("POST", "/expenses");
        return posts.empty() ? Json() : Json::parse(posts.back().body);
    }

    QPointer<NewExpenseTab> tab;
};

TEST_F(NewExpenseTabTest, PickListsAreFilledAndTheDateStartsToday)
{
    open();
    ASSERT_EQ(tab->typeBox()->count(), 2);
    EXPECT_EQ(tab->typeBox()->itemText(1), QStringLiteral("Fuel"));
    // Only the active accounts are offered.
    ASSERT_EQ(tab->accountBox()->count(), 2);
    EXPECT_EQ(tab->accountBox()->itemText(0), QStringLiteral("1000 — Cash"));
    EXPECT_EQ(tab->dateField()->text(), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    // The fields line up: one height, and the date alone on its row as wide as the amount above.
    settle();
    EXPECT_EQ(tab->dateField()->height(), tab->amountField()->height());
    EXPECT_EQ(tab->typeBox()->height(), tab->amountField()->height());
    EXPECT_EQ(tab->dateField()->width(), tab->amountField()->width());
    // The calendar opens on the field's day.
    tab->dateField()->setDate(QDate(2001, 5, 5));
    OverlayDialog* picker = tab->dateField()->openPicker();
    EXPECT_EQ(tab->dateField()->calendar()->selectedDate(), QDate(2001, 5, 5));
    EXPECT_EQ(tab->dateField()->calendar()->minimumDate(), QDate(2000, 1, 1));
    picker->reject();
}

TEST_F(NewExpenseTabTest, BadAmountsAndMissingPicksAreRefused)
{
    open();
    record();
    EXPECT_EQ(fieldError(tab->typeCell()), QStringLiteral("Required"));
    EXPECT_EQ(fieldError(tab->accountCell()), QStringLiteral("Required"));
    EXPECT_EQ(fieldError(tab->amountCell()), QStringLiteral("Required"));
    tab->typeBox()->setChosenId(QStringLiteral("t1"));
    tab->accountBox()->setChosenId(QStringLiteral("a1"));
    for (const char* bad : {"0", "-5", "abc"}) {
        tab->amountField()->setText(QString::fromUtf8(bad));
        record();
        EXPECT_EQ(fieldError(tab->amountCell()), expenses::kNewAmountInvalid) << bad;
    }
    settle();
    EXPECT_TRUE(requestsTo("POST", "/expenses").empty());
    EXPECT_TRUE(tab->errorBanner()->isHidden());
}

TEST_F(NewExpenseTabTest, ALoadingOrFailedPickListLeavesTheBannerToSpeak)
{
    server.on("GET", "/expense-types", Reply::silence());
    server.on("GET", "/accounting/accounts", Reply::json(Json{{"error_message", "No chart"}}, 500));
    tab = showInWindow(new NewExpenseTab);
    ASSERT_TRUE(spinUntil([&] { return tab->accountState() == NewExpenseTab::PickState::Error; }));
    EXPECT_EQ(tab->typeState(), NewExpenseTab::PickState::Loading);
    EXPECT_EQ(tab->accountErrorText(), QStringLiteral("Error: No chart"));
    tab->amountField()->setText(QStringLiteral("10"));
    record();
    EXPECT_EQ(tab->errorBanner()->text(), expenses::kPickType);
    EXPECT_FALSE(tab->errorBanner()->isHidden());
}

TEST_F(NewExpenseTabTest, AFailedTypeListThenLoadingAccountsStopAtTheirBanners)
{
    server.on("GET", "/expense-types", Reply::json(Json{{"error_message", "No types"}}, 500));
    server.on("GET", "/accounting/accounts", Reply::silence());
    tab = showInWindow(new NewExpenseTab);
    ASSERT_TRUE(spinUntil([&] { return tab->typeState() == NewExpenseTab::PickState::Error; }));
    EXPECT_EQ(tab->typeErrorText(), QStringLiteral("Error: No types"));
    EXPECT_EQ(tab->accountState(), NewExpenseTab::PickState::Loading);
    tab->amountField()->setText(QStringLiteral("10"));
    record();
    EXPECT_EQ(tab->errorBanner()->text(), expenses::kPickType);
    // Once the types are there, the account list still loading is what the banner asks for.
    server.on("GET", "/expense-types", Reply::json(typesPage(Json::array({expenseType("t1", "Rent")}), 1)));
    appState().expenseTypesAllProvider.invalidate();
    ASSERT_TRUE(spinUntil([&] { return tab->typeState() == NewExpenseTab::PickState::List; }));
    tab->typeBox()->setChosenId(QStringLiteral("t1"));
    record();
    EXPECT_EQ(tab->errorBanner()->text(), expenses::kPickAccount);
    EXPECT_FALSE(tab->errorBanner()->isHidden());
    EXPECT_EQ(tab->accountState(), NewExpenseTab::PickState::Loading);
    settle();
    EXPECT_TRUE(requestsTo("POST", "/expenses").empty());
}

TEST_F(NewExpenseTabTest, RecordPostsTheBodyReturnsToTheListAndRefetches)
{
    appState().expensesSectionProvider.set(QStringLiteral("new"));
    open();
    tab->typeBox()->setChosenId(QStringLiteral("t1"));
    tab->accountBox()->setChosenId(QStringLiteral("a1"));
    tab->amountField()->setText(QStringLiteral(" 12.5 "));
    tab->merchantField()->setText(QStringLiteral("   "));
    tab->dateField()->setDate(QDate(2026, 3, 5));
    server.on("POST", "/expenses", Reply::json(Json{{"id", "ex_9"}}, 201));
    // A watched list key fetches again after the save.
    auto list = appState().expensesFamily(ExpensesQuery{});
    Subscription watch = list.subscribe([] {});
    ASSERT_TRUE(spinUntil([&] { return list.get().valueOrNull() != nullptr; }));
    const std::size_t before = requestsTo("GET", "/expenses").size();
    record();
    ASSERT_TRUE(spinUntil([&] { return appState().expensesSectionProvider.get() == QStringLiteral("all"); }));
    EXPECT_EQ(lastPost().dump(),
              R"({"expense_type_id":"t1","amount":12.5,"paid_from_account_id":"a1","merchant_name":"","expense_date":"2026-03-05"})");
    EXPECT_EQ(barText(), expenses::kRecorded);
    EXPECT_TRUE(spinUntil([&] { return requestsTo("GET", "/expenses").size() > before; }));
}

TEST_F(NewExpenseTabTest, AFailedRecordKeepsTheFormAndShowsWhy)
{
    open();
    tab->typeBox()->setChosenId(QStringLiteral("t1"));
    tab->accountBox()->setChosenId(QStringLiteral("a1"));
    tab->amountField()->setText(QStringLiteral("40"));
    server.on("POST", "/expenses", Reply::json(Json{{"error_message", "Period closed"}}, 422));
    record();
    ASSERT_TRUE(spinUntil([&] { return !tab->isSaving(); }));
    EXPECT_EQ(tab->errorBanner()->text(), QStringLiteral("Period closed"));
    EXPECT_EQ(tab->amountField()->text(), QStringLiteral("40"));
    tab->cancelButton()->click();
    EXPECT_EQ(appState().expensesSectionProvider.get(), QStringLiteral("all"));
}

} // namespace
} // namespace orv::test

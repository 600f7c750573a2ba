// End to end against the stand-in service: sign in, open Expenses, add an expense type through
// its inline form, then read the month's summary across the service's pages.
#include "stand_in_service.h"

#include "core/clock.h"
#include "orvanta_erp_app.h"
#include "providers/app_state.h"
#include "router.h"
#include "screens/expenses/all_expenses_tab.h"
#include "screens/expenses/expense_reports_tab.h"
#include "screens/expenses/expense_types_tab.h"
#include "screens/expenses/expenses_screen.h"
#include "screens/expenses/new_expense_tab.h"
#include "support/find_named.h"
#include "support/ui_fixture.h"
#include "widgets/busy_slot.h"
#include "widgets/doc_table.h"
#include "widgets/inline_form_card.h"
#include "widgets/list_state_view.h"
#include "widgets/message_bar.h"
#include "widgets/proportion_bar.h"
#include "widgets/tap_button.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QLabel>
#include <QLineEdit>

namespace orv::test {
namespace {

// The parts the tests reach, found by their object names.
QLabel* countLabel(expenses::ExpenseReportsTab* w) { return named<QLabel>(w, QStringLiteral("summaryCount")); }
// Searched below the tab's form, so the field is found only as part of the inline form.
QLineEdit* descriptionField(expenses::ExpenseTypesTab* w)
{
    return named<QLineEdit>(w->form(), QStringLiteral("expenseTypeDescription"));
}
QLineEdit* nameField(expenses::ExpenseTypesTab* w) { return named<QLineEdit>(w->form(), QStringLiteral("expenseTypeName")); }

// The list's parts, found by the names the list kit gives them.
ListStateView* expensesState(QObject* tab) { return named<ListStateView>(tab, QStringLiteral("expensesState")); }

// The list's parts, found by the names the list kit gives them.
ListStateView* expenseTypesState(QObject* tab)
{
    return named<ListStateView>(tab, QStringLiteral("expenseTypesState"));
}
DocTable* expenseTypesTable(QObject* tab) { return named<DocTable>(tab, QStringLiteral("expenseTypesTable")); }

// Besides starting a service, the fixture fixes the app's clock, because the summary under test
// covers the current month and the service's expenses have set dates. On another day the expected
// 23 expenses would not be found.
class ExpensesEndToEndTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        ApiConfig::setBaseUrlForTesting(service.baseUrl());
        // The service's expenses fall in the first half of December 2026.
        const QDateTime now(QDate(2026, 12, 16), QTime(9, 0));
        // The clock source gives microseconds, hence the factor: 5 ms become 5000. The lambda
        // keeps a copy of the value, so time stands still at 09:00 for the whole test.
        clock::setSource([ms = now.toMSecsSinceEpoch()] { return ms * 1000; });
    }
    void TearDown() override
    {
        // The source is not tied to the fixture's lifetime, so it is taken out here; otherwise
        // tests that run later would still see December 2026.
        clock::setSource(nullptr);
        UiTest::TearDown();
    }

    // Selects the section, opens the expenses screen and returns the tab now showing. The result
    // is null when the screen or the tab is not of the expected kind, so each caller asserts on
    // it; a fatal assertion cannot stand here because the function returns a value.
    template <class Tab>
    Tab* showSection(Router& router, const char* slug)
    {
        appState().expensesSectionProvider.set(QString::fromUtf8(slug));
        router.go(QStringLiteral("/expenses"));
        auto* screen = qobject_cast<expenses::ExpensesScreen*>(router.branches()->branch(Router::branchOf(QStringLiteral("/expenses"))));
        if (!screen)
            return nullptr;
        // Lets the change of section take effect before currentTab() is read, which matters on
        // later calls, when the screen is already open on another section.
        settle();
        return qobject_cast<Tab*>(screen->currentTab());
    }

    StandInService service;
};

} // namespace

TEST_F(ExpensesEndToEndTest, AddATypeThenSummariseTheMonth)
{
    OrvantaErpApp root;
    ASSERT_TRUE(showAndSignIn(root));
    Router& router = root.router();

    auto* types = showSection<expenses::ExpenseTypesTab>(router, "types");
    ASSERT_NE(types, nullptr);
    ASSERT_TRUE(spinUntil([&] { return expenseTypesState(types)->state() == ListStateView::State::Content; }));
    // The starting count, against which the six rows after the save are measured.
    EXPECT_EQ(expenseTypesTable(types)->rowCount(), 5);
    shoot(root, QStringLiteral("expense_types"));
    types->openAdd();
    nameField(types)->setText(QStringLiteral("  Security  "));
    descriptionField(types)->setText(QStringLiteral("Night guard"));
    shoot(root, QStringLiteral("expense_type_form"));
    // The slot gives its button as a more general type. A static_cast is not checked at run time,
    // so this line must change if the slot ever holds another kind of button.
    static_cast<TapButton*>(types->form()->saveSlot()->button())->click();
    // The form closing and the new row appearing are separate events, so both are awaited: five
    // types plus the new one make six.
    ASSERT_TRUE(spinUntil([&] { return !types->isFormOpen() && expenseTypesTable(types)->rowCount() == 6; }));
    bool listed = false;
    // Looks through all rows, so the test does not depend on where the list sorts the new type.
    // The name was typed with spaces around it and must be listed without them.
    for (int r = 0; r < expenseTypesTable(types)->rowCount(); ++r)
        listed = listed || expenseTypesTable(types)->cellText(r, 0) == QStringLiteral("Security");
    EXPECT_TRUE(listed);

    auto* summary = showSection<expenses::ExpenseReportsTab>(router, "reports");
    ASSERT_NE(summary, nullptr);
    ASSERT_TRUE(spinUntil([&] { return summary->view() == expenses::ExpenseReportsTab::View::Summary; }));
    // 23 expenses on two pages of the service, five types.
    EXPECT_EQ(summary->pagesRead(), 2);
    // Still five categories although six types now exist: the new type has no expenses yet and so
    // does not count here.
    EXPECT_EQ(countLabel(summary)->text(), QStringLiteral("23 expenses in 5 categories"));
    // The bars have moved to their widths.
    ASSERT_TRUE(spinUntil([&] {
        // Each bar is compared with its own target, and one that is still moving keeps the wait
        // going.
        for (int i = 0; i < int(summary->groups().size()); ++i)
            if (summary->bar(i)->shownFraction() != summary->bar(i)->fraction())
                return false;
        return true;
    }));
    // Pixel widths are compared only after the movement has ended. The first bar is expected to
    // fill its whole track.
    EXPECT_EQ(summary->bar(0)->fillWidth(), summary->bar(0)->width());
    shoot(root, QStringLiteral("expense_summary"));

    auto* all = showSection<expenses::AllExpensesTab>(router, "all");
    ASSERT_NE(all, nullptr);
    // Content must be there first, because front() below needs at least one shown expense.
    ASSERT_TRUE(spinUntil([&] { return expensesState(all)->state() == ListStateView::State::Content; }));
    shoot(root, QStringLiteral("expenses_all"));
    all->startEdit(all->shownExpenses().front());
    shoot(root, QStringLiteral("expense_edit"));
    // Leaves the edit without saving before the test moves to another section.
    all->cancelEdit();

    auto* fresh = showSection<expenses::NewExpenseTab>(router, "new");
    ASSERT_NE(fresh, nullptr);
    // The type choice is loaded after the tab opens; the picture is taken once it shows its list.
    ASSERT_TRUE(spinUntil([&] { return fresh->typeState() == expenses::NewExpenseTab::PickState::List; }));
    shoot(root, QStringLiteral("expense_new"));
}

} // namespace orv::test

// Every expenses form at the loopback server with a reply it cannot read: a new expense, an
// expense's edit and an expense type take a 2xx as saved and a 500 as a failure that keeps the form.
#include "expenses_fixture.h"
#include "providers/app_state.h"
#include "screens/expenses/all_expenses_tab.h"
#include "screens/expenses/expense_edit_form.h"
#include "screens/expenses/expense_rules.h"
#include "screens/expenses/expense_types_tab.h"
#include "screens/expenses/new_expense_tab.h"
#include "support/find_named.h"
#include "support/write_replies.h"
#include "widgets/busy_slot.h"
#include "widgets/form_banner.h"
#include "widgets/id_combo_box.h"
#include "widgets/inline_form_card.h"
#include "widgets/list_state_view.h"
#include "widgets/search_strip.h"
#include "widgets/tap_button.h"

#include <QLineEdit>
#include <QPointer>

namespace orv::test {
namespace {

// The parts the tests reach, found by their object names.
IdComboBox* accountBox(expenses::NewExpenseTab* w) { return named<IdComboBox>(w, QStringLiteral("paidFromAccount")); }
QLineEdit* amountField(expenses::ExpenseEditForm* w)
{
    return named<QLineEdit>(w, QStringLiteral("editExpenseAmount"));
}
QLineEdit* amountField(expenses::NewExpenseTab* w) { return named<QLineEdit>(w, QStringLiteral("expenseAmount")); }
expenses::ExpenseEditForm* editForm(expenses::AllExpensesTab* w)
{
    return named<expenses::ExpenseEditForm>(w, QStringLiteral("expenseEditForm"));
}
FormBanner* errorBanner(expenses::ExpenseEditForm* w)
{
    return named<FormBanner>(w, QStringLiteral("expenseEditError"));
}
FormBanner* errorBanner(expenses::NewExpenseTab* w) { return named<FormBanner>(w, QStringLiteral("expenseFormError")); }
QLineEdit* nameField(expenses::ExpenseTypesTab* w) { return named<QLineEdit>(w->form(), QStringLiteral("expenseTypeName")); }
IdComboBox* typeBox(expenses::NewExpenseTab* w) { return named<IdComboBox>(w, QStringLiteral("expenseType")); }

// The list's parts, found by the names the list kit gives them.
ListStateView* expenseTypesState(QObject* tab)
{
    return named<ListStateView>(tab, QStringLiteral("expenseTypesState"));
}

using namespace expenses;

// With no readable message in the reply, the text shown is made from the status alone.
const QString kRefused = QStringLiteral("Request failed (500)");

// Describes each form as a WriteForm, a set of steps for opening, submitting, waiting, checking
// and closing. The shared helper runs these steps, so the judgement by status is written once for
// the three forms. The steps run later than the functions that build them, so they capture the
// fixture and look the tab up again when called.
class ExpensesWriteRepliesTest : public WriteRepliesTest<ExpensesTest> {
protected:
    // Keeps the widget for the later steps and for close(), and returns it with its own type so
    // that open can go on filling it in.
    template <class W>
    W* show(W* w)
    {
        widget = showInWindow(w);
        return w;
    }
    // Clears what one run leaves behind before the next begins. The message bar is removed because
    // its old text could pass for the next run's answer, and the subscription is dropped so that
    // it does not refetch during a later form. Deleting is harmless if the widget or the bar is
    // already gone, as deleting null does nothing.
    void close()
    {
        delete widget;
        delete MessageBar::current(&window);
        watching = {};
        settle();
    }

    WriteForm newExpense()
    {
        WriteForm f{"new expense", "POST", "/expenses", {"/expenses"}};
        f.open = [this] {
            appState().expensesSectionProvider.set(QStringLiteral("new"));
            // The list the expense lands in, watched as the all-expenses tab does.
            watching = appState().expensesFamily(ExpensesQuery{}).subscribe([] {});
            auto* tab = show(new NewExpenseTab);
            // Both lists must have arrived, not just stopped loading, because the choices below
            // need the items t1 and a1 to be there.
            ASSERT_TRUE(spinUntil([tab] {
                return tab->typeState() == NewExpenseTab::PickState::List &&
                       tab->accountState() == NewExpenseTab::PickState::List;
            }));
            typeBox(tab)->setChosenId(QStringLiteral("t1"));
            accountBox(tab)->setChosenId(QStringLiteral("a1"));
            amountField(tab)->setText(QStringLiteral("40"));
        };
        f.submit = [this] { named<TapButton>(newExpenseTab(), QStringLiteral("recordExpense"))->click(); };
        // A saved expense moves the screen to the list, which replaces this tab.
        f.settled = [this] {
            // The section is checked first, and once it has changed the tab is not asked at all.
            return appState().expensesSectionProvider.get() != QStringLiteral("new") || !newExpenseTab()->isSaving();
        };
        f.expectSaved = [this] {
            EXPECT_EQ(appState().expensesSectionProvider.get(), QStringLiteral("all"));
            EXPECT_EQ(barText(), kRecorded);
        };
        f.expectKept = [this] {
            NewExpenseTab* tab = newExpenseTab();
            // After a failure the section must not have moved, and the amount of 40 must still be
            // there to send again.
            EXPECT_EQ(appState().expensesSectionProvider.get(), QStringLiteral("new"));
            EXPECT_EQ(errorBanner(tab)->text(), kRefused);
            EXPECT_EQ(amountField(tab)->text(), QStringLiteral("40"));
        };
        f.close = [this] { close(); };
        return f;
    }

    WriteForm expenseEdit()
    {
        WriteForm f{"expense edit", "PUT", "/expenses/ex_1", {"/expenses"}};
        f.open = [this] {
            auto* tab = show(new AllExpensesTab);
            // The fixture serves one expense, ex_1, which is the id in the path above. Waiting for
            // it makes the access to the first entry valid.
            ASSERT_TRUE(spinUntil([tab] { return tab->shownExpenses().size() == 1; }));
            tab->startEdit(tab->shownExpenses()[0]);
            // The edit form loads its own type list, so the amount is filled in after that list is
            // shown.
            ASSERT_TRUE(spinUntil([tab] { return editForm(tab)->typeListShown(); }));
            amountField(editForm(tab))->setText(QStringLiteral("75"));
        };
        f.submit = [this] { named<TapButton>(allExpensesTab(), QStringLiteral("updateExpense"))->click(); };
        f.settled = [this] {
            AllExpensesTab* tab = allExpensesTab();
            // A successful save ends the editing, so isEditing is checked first and the form is
            // looked up only while it is open.
            return !tab->isEditing() || !editForm(tab)->isSaving();
        };
        f.expectSaved = [this] {
            EXPECT_FALSE(allExpensesTab()->isEditing());
            EXPECT_EQ(barText(), kUpdated);
        };
        f.expectKept = [this] {
            AllExpensesTab* tab = allExpensesTab();
            // ASSERT stops here if the form has closed, since the two checks below would otherwise
            // look for a form that is not there.
            ASSERT_TRUE(tab->isEditing());
            EXPECT_EQ(errorBanner(editForm(tab))->text(), kRefused);
            EXPECT_EQ(amountField(editForm(tab))->text(), QStringLiteral("75"));
        };
        f.close = [this] { close(); };
        return f;
    }

    WriteForm newType()
    {
        WriteForm f{"new expense type", "POST", "/expense-types", {"/expense-types"}};
        f.open = [this] {
            auto* tab = show(new ExpenseTypesTab);
            // The form is opened once the list has its answer, so the first fetch is not mixed up
            // with one caused by the save.
            ASSERT_TRUE(spinUntil([tab] { return expenseTypesState(tab)->state() != ListStateView::State::Loading; }));
            tab->openAdd();
            nameField(tab)->setText(QStringLiteral("Transport"));
        };
        f.submit = [this] { static_cast<TapButton*>(typesTab()->form()->saveSlot()->button())->click(); };
        f.settled = [this] {
            ExpenseTypesTab* tab = typesTab();
            // Either end of the save counts: success closes the form, and failure leaves it open
            // but no longer saving.
            return !tab->isFormOpen() || !tab->form()->isSaving();
        };
        f.expectSaved = [this] {
            EXPECT_FALSE(typesTab()->isFormOpen());
            EXPECT_EQ(barText(), kTypeAdded);
        };
        f.expectKept = [this] {
            ExpenseTypesTab* tab = typesTab();
            // The form's error and fields are meaningful only while it is open, so the test stops
            // here if it has closed.
            ASSERT_TRUE(tab->isFormOpen());
            EXPECT_EQ(tab->form()->error(), kRefused);
            EXPECT_EQ(nameField(tab)->text(), QStringLiteral("Transport"));
        };
        f.close = [this] { close(); };
        return f;
    }

    // Each of these gives null unless the shown widget is of that type, so a form's steps are
    // valid only between its own open and close.
    NewExpenseTab* newExpenseTab() const { return qobject_cast<NewExpenseTab*>(widget.data()); }
    AllExpensesTab* allExpensesTab() const { return qobject_cast<AllExpensesTab*>(widget.data()); }
    ExpenseTypesTab* typesTab() const { return qobject_cast<ExpenseTypesTab*>(widget.data()); }

    QPointer<QWidget> widget;
    // Held as a member because the subscription must last beyond the open step that creates it,
    // until the reply has been judged.
    Subscription watching;
};

} // namespace

TEST_F(ExpensesWriteRepliesTest, EveryExpensesFormJudgesAWriteByItsStatus)
{
    // The three forms share one window and server and run one after another, which is why each has
    // to close behind itself.
    expectEveryReplyJudgedByStatus({newExpense(), expenseEdit(), newType()});
}

} // namespace orv::test

/*
 * Names the four expense tabs and builds a new widget for the one that is chosen. The base class
 * gets the section provider, the tabs and the slug "all", and calls back through buildTab. The
 * slugs in sectionTabs and in buildTab have to agree.
 */
#include "screens/expenses/expenses_screen.h"

#include "providers/app_state.h"
#include "screens/expenses/all_expenses_tab.h"
#include "screens/expenses/expense_reports_tab.h"
#include "screens/expenses/expense_types_tab.h"
#include "screens/expenses/new_expense_tab.h"

namespace orv::expenses {

const std::vector<SectionTab>& ExpensesScreen::sectionTabs()
{
    static const std::vector<SectionTab> tabs{
        {QStringLiteral("new"), QStringLiteral("New Expense")},
        {QStringLiteral("all"), QStringLiteral("All Expenses")},
        {QStringLiteral("reports"), QStringLiteral("Expense Reports")},
        {QStringLiteral("types"), QStringLiteral("Expense Types")},
    };
    return tabs;
}

ExpensesScreen::ExpensesScreen(QWidget* parent)
    : SectionedScreen(appState().expensesSectionProvider, sectionTabs(), QStringLiteral("all"), QStringLiteral("Expenses"), parent)
{
    setObjectName(QStringLiteral("expensesScreen"));
    // Done here because a virtual call made while the base constructor runs would not reach the
    // buildTab of this class.
    refresh();
}

QWidget* ExpensesScreen::buildTab(const SectionTab& tab)
{
    // A tab shown again starts afresh: what was typed is dropped with the old one.
    if (tab.slug == QLatin1String("new"))
        return new NewExpenseTab;
    if (tab.slug == QLatin1String("all"))
        return new AllExpensesTab;
    if (tab.slug == QLatin1String("reports"))
        return new ExpenseReportsTab;
    if (tab.slug == QLatin1String("types"))
        return new ExpenseTypesTab;
    // A slug that matches none of the four is left to the base class.
    return SectionedScreen::buildTab(tab);
}

} // namespace orv::expenses

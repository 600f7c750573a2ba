/*
 * Names the four expense tabs and passes them to SectionedScreen with the section provider and the
 * slug "all"; buildTab is not overridden here.
 */
#include "screens/expenses_screen.h"

#include "providers/app_state.h"

namespace orv {

const std::vector<SectionTab>& ExpensesScreen::sectionTabs()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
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
}

} // namespace orv

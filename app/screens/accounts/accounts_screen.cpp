/*
 * Defines the five tabs of the accounting screen and creates the widget for whichever one is asked
 * for. The slug ties the two together: sectionTabs() hands it to the base class and buildTab()
 * compares against it, so both must spell it alike.
 */
#include "screens/accounts/accounts_screen.h"

#include "providers/app_state.h"
#include "screens/accounts/chart_tab.h"
#include "screens/accounts/journal_entries_tab.h"
#include "screens/accounts/statement_tabs.h"

namespace orv::accounts {

// Created on the first call and kept until the program ends, so the returned reference stays
// valid.
const std::vector<SectionTab>& AccountsScreen::sectionTabs()
{
    static const std::vector<SectionTab> tabs{
        {QStringLiteral("journal-entries"), QStringLiteral("Journal Entries")},
        {QStringLiteral("trial-balance"), QStringLiteral("Trial Balance")},
        {QStringLiteral("profit-loss"), QStringLiteral("Profit & Loss")},
        {QStringLiteral("balance-sheet"), QStringLiteral("Balance Sheet")},
        {QStringLiteral("chart"), QStringLiteral("Chart of Accounts")},
    };
    return tabs;
}

AccountsScreen::AccountsScreen(QWidget* parent)
    : SectionedScreen(appState().accountsSectionProvider, sectionTabs(), QStringLiteral("journal-entries"), QStringLiteral("Accounts"), parent)
{
    setObjectName(QStringLiteral("accountsScreen"));
    // Called here and not left to the base constructor, where a virtual call would not yet reach
    // this class's buildTab().
    refresh();
}

QWidget* AccountsScreen::buildTab(const SectionTab& tab)
{
    // Each tab is built afresh: one shown again starts with its form closed.
    if (tab.slug == QLatin1String("journal-entries"))
        return new JournalEntriesTab;
    if (tab.slug == QLatin1String("chart"))
        return new ChartTab;
    if (tab.slug == QLatin1String("trial-balance"))
        return new TrialBalanceTab;
    if (tab.slug == QLatin1String("profit-loss"))
        return new ProfitAndLossTab;
    if (tab.slug == QLatin1String("balance-sheet"))
        return new BalanceSheetTab;
    // A slug without a branch above falls through to the base class, so a new entry in
    // sectionTabs() needs its own branch here.
    return SectionedScreen::buildTab(tab);
}

} // namespace orv::accounts

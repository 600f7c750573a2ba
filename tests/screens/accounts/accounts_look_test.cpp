// The accounts screen as the user sees it inside the frame at the window's two reference sizes:
// the list, the entry dialog and a three-line form fit without cutting anything that matters.
// With ORVANTA_SHOTS_DIR set, each view is saved there to be looked at.
#include "accounts_fixture.h"
#include "providers/app_state.h"
#include "screens/accounts/journal_entries_tab.h"
#include "screens/accounts/journal_entry_dialog.h"
#include "screens/accounts/new_entry_form.h"
#include "screens/accounts/accounts_screen.h"
#include "widgets/doc_table.h"
#include "widgets/id_combo_box.h"
#include "widgets/line_rows.h"
#include "widgets/list_state_view.h"
#include "support/find_named.h"

#include <QLineEdit>
#include <QScrollArea>

#include <gtest/gtest.h>

namespace orv::test {
namespace {

// The list's parts, found by the names the list kit gives them.
ListStateView* journalState(QObject* tab) { return named<ListStateView>(tab, QStringLiteral("journalState")); }
DocTable* journalTable(QObject* tab) { return named<DocTable>(tab, QStringLiteral("journalTable")); }

class AccountsLookTest : public AccountsTest {};

TEST_F(AccountsLookTest, ListDialogAndFormFitTheContentAreaAtBothSizes)
{
    Json entries = Json::array();
    for (int n = 1; n <= 20; ++n)
        entries.push_back(journalEntry(n, n % 4 ? "posted" : "voided",
                                       {{"memo", n % 3 ? "Sale posted automatically from the till" : ""},
                                        {"source_type", n % 2 ? "sale" : "expense"}}));
    server.on("GET", "/accounting/journal-entries", Reply::json(entriesPage(entries, 45)));
    server.on("GET", "/accounting/journal-entries/je_1",
              Reply::json(Json{{"id", "je_1"}, {"entry_date", "2026-03-15"}, {"memo", "Owner capital injection"},
                               {"source_type", "manual"}, {"status", "posted"},
                               {"lines", Json::array({Json{{"id", "l1"}, {"gl_account_id", "a1"},
                                                           {"gl_account", glAccount("a1", "1000", "Cash on Hand")},
                                                           {"debit", 250000.0}, {"description", "Capital paid in"}},
                                                      Json{{"id", "l2"}, {"gl_account_id", "a2"},
                                                           {"gl_account", glAccount("a2", "3000", "Owner's Capital")},
                                                           {"credit", 250000.0}}})}}));
    // The content area beside the sidebar, between the title and status bars.
    const QSize sizes[] = {{1280 - 256, 720 - 38 - 28}, {900 - 256, 600 - 38 - 28}};
    for (const QSize& size : sizes) {
        const QString tag = QString::number(size.width() + 256) + QLatin1Char('x') + QString::number(size.height() + 66);
        // The window at its full size, the screen where the frame puts it: dialogs cover the window.
        window.resize(size + QSize(256, 66));
        appState().accountsSectionProvider.set(QStringLiteral("journal-entries"));
        auto* screen = showInWindow(new accounts::AccountsScreen);
        screen->setGeometry(QRect(QPoint(256, 38), size));
        auto* tab = qobject_cast<accounts::JournalEntriesTab*>(screen->currentTab());
        ASSERT_NE(tab, nullptr);
        ASSERT_TRUE(spinUntil([&] { return journalState(tab)->state() == ListStateView::State::Content; }));
        settle();
        // The table keeps its columns and shows several rows.
        EXPECT_GE(journalTable(tab)->height(), 4 * DocTable::kRowHeight) << tag.toStdString();
        saveShot(window.grab().toImage(), QStringLiteral("journal_list_") + tag);

        auto* dialog = tab->viewEntry(tab->shownEntries().front());
        ASSERT_TRUE(spinUntil([&] { return dialog->findChild<DocTable*>(QStringLiteral("journalLines")) != nullptr; }));
        settle();
        EXPECT_LE(dialog->panel()->width(), accounts::JournalEntryDialog::kWidth);
        EXPECT_TRUE(window.rect().contains(dialog->panel()->geometry())) << tag.toStdString();
        saveShot(window.grab().toImage(), QStringLiteral("journal_dialog_") + tag);
        dialog->reject();
        settle();

        tab->openNewForm();
        ASSERT_TRUE(spinUntil([&] { return tab->slotState() == accounts::JournalEntriesTab::SlotState::Form; }));
        tab->form()->addLine();
        test::named<IdComboBox>(tab->form()->line(0), "lineAccount")->setChosenId(QStringLiteral("a1"));
        test::named<QLineEdit>(tab->form()->line(0), "lineAmount")->setText(QStringLiteral("1500.00"));
        test::named<IdComboBox>(tab->form()->line(1), "lineAccount")->setChosenId(QStringLiteral("a2"));
        test::named<QComboBox>(tab->form()->line(1), "lineType")->setCurrentIndex(1);
        test::named<QLineEdit>(tab->form()->line(1), "lineAmount")->setText(QStringLiteral("1500.00"));
        test::named<QLineEdit>(tab->form(), "entryMemo")->setText(QStringLiteral("Owner capital injection"));
        settle();
        // Each field of a line keeps a usable width.
        EXPECT_GE(test::named<QLineEdit>(tab->form()->line(0), "lineAmount")->width(), 70) << tag.toStdString();
        EXPECT_GE(test::named<IdComboBox>(tab->form()->line(0), "lineAccount")->width(), 120) << tag.toStdString();
        saveShot(window.grab().toImage(), QStringLiteral("journal_form_") + tag);
        delete screen;
        settle();
    }
}

} // namespace
} // namespace orv::test

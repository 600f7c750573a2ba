// End to end against the stand-in service: sign in, open Accounts, post a balanced journal entry,
// find it at the head of the list, open it and void it.
#include "stand_in_service.h"

#include "orvanta_erp_app.h"
#include "providers/app_state.h"
#include "router.h"
#include "screens/accounts/journal_entries_tab.h"
#include "screens/accounts/journal_entry_dialog.h"
#include "screens/accounts/new_entry_form.h"
#include "screens/accounts/accounts_screen.h"
#include "support/ui_fixture.h"
#include "widgets/busy_slot.h"
#include "widgets/confirm_delete_dialog.h"
#include "widgets/doc_table.h"
#include "widgets/id_combo_box.h"
#include "widgets/line_rows.h"
#include "widgets/list_state_view.h"
#include "widgets/message_bar.h"
#include "widgets/primary_button.h"
#include "widgets/tap_button.h"
#include "widgets/text_button.h"
#include "support/find_named.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>
#include <QTest>

namespace orv::test {
namespace {

// The list's parts, found by the names the list kit gives them.
ListStateView* journalState(QObject* tab) { return named<ListStateView>(tab, QStringLiteral("journalState")); }
DocTable* journalTable(QObject* tab) { return named<DocTable>(tab, QStringLiteral("journalTable")); }
QLabel* journalCount(QObject* tab) { return named<QLabel>(tab, QStringLiteral("journalCount")); }

// GoogleTest builds a new fixture for every test, so each starts with its own service and the
// entry counts below do not depend on what another test posted.
class AccountsJournalTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        ApiConfig::setBaseUrlForTesting(service.baseUrl());
    }

    // As a fixture member it exists before SetUp asks for its address, and it outlives the app,
    // which is a local of the test body.
    StandInService service;
};

// Skips a dialog that is hidden or already answered, so one still in the widget tree is not taken
// for a new question. Returns null when none is waiting, which lets callers poll it.
ConfirmDeleteDialog* question(QWidget& root)
{
    for (auto* d : root.findChildren<ConfirmDeleteDialog*>())
        if (d->isVisible() && !d->isAnswered())
            return d;
    return nullptr;
}

} // namespace

// The steps build on each other, and the count label tracks them: 24 entries at first, 25 after
// posting, 26 after voiding.
TEST_F(AccountsJournalTest, PostABalancedEntryFindItOpenItAndVoidIt)
{
    OrvantaErpApp root;
    ASSERT_TRUE(showAndSignIn(root));
    Router& router = root.router();
    // The section is chosen before the route is opened, so the screen's current tab is the journal
    // when it is cast below.
    appState().accountsSectionProvider.set(QStringLiteral("journal-entries"));
    router.go(QStringLiteral("/accounts"));
    auto* screen = qobject_cast<accounts::AccountsScreen*>(router.branches()->branch(Router::branchOf(QStringLiteral("/accounts"))));
    ASSERT_NE(screen, nullptr);
    auto* tab = qobject_cast<accounts::JournalEntriesTab*>(screen->currentTab());
    ASSERT_NE(tab, nullptr);
    ASSERT_TRUE(spinUntil([&] { return journalState(tab)->state() == ListStateView::State::Content; }));
    EXPECT_EQ(journalCount(tab)->text(), QStringLiteral("24 entries"));
    shoot(root, QStringLiteral("journal_list"));

    QTest::mouseClick(test::named<PrimaryButton>(tab, "newJournalEntry"), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return tab->slotState() == accounts::JournalEntriesTab::SlotState::Form; }));
    accounts::NewEntryForm* form = tab->form();
    // The form starts with two lines, so one press makes three. The third stays blank and is
    // removed before posting.
    QTest::mouseClick(form->rows()->addButton(), Qt::LeftButton);
    ASSERT_EQ(form->lineCount(), 3);
    // The two sides differ by 0.01, and the entry is still expected to post, with each total later
    // shown as typed.
    const struct {
        const char* account;
        bool debit;
        const char* amount;
    } lines[] = {{"gl_1010", true, "2500"}, {"gl_3000", false, "2499.99"}};
    for (int i = 0; i < 2; ++i) {
        test::named<IdComboBox>(form->line(i), "lineAccount")->setChosenId(QString::fromUtf8(lines[i].account));
        // Index 0 of the type picker is debit and index 1 is credit.
        test::named<QComboBox>(form->line(i), "lineType")->setCurrentIndex(lines[i].debit ? 0 : 1);
        QTest::keyClicks(test::named<QLineEdit>(form->line(i), "lineAmount"), QString::fromUtf8(lines[i].amount));
    }
    QTest::keyClicks(test::named<QLineEdit>(form, "entryMemo"), QStringLiteral("Owner capital injection"));
    settle();
    // The lines keep their fields' full height.
    EXPECT_GE(test::named<QLineEdit>(form->line(2), "lineAmount")->height(), test::named<QLineEdit>(form->line(2), "lineAmount")->sizeHint().height());
    shoot(root, QStringLiteral("journal_form"));
    // Lines count from 0, so this removes the blank third one; the two filled lines must be all
    // that is left before the form is submitted.
    QTest::mouseClick(form->rows()->removeButton(2), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return form->lineCount() == 2; }));
    QTest::mouseClick(test::named<BusySlot>(form, "busySlot")->button(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return !tab->isFormOpen(); }));
    auto* bar = MessageBar::current(&root);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->text(), QStringLiteral("Journal entry posted"));

    // Newest first: the posted entry heads the refreshed list.
    ASSERT_TRUE(spinUntil([&] {
        return journalCount(tab)->text() == QStringLiteral("25 entries") && !tab->shownEntries().empty() &&
               tab->shownEntries().front().memo == QStringLiteral("Owner capital injection");
    }));
    // The test enters no date, so the entry is expected to carry today's.
    EXPECT_EQ(journalTable(tab)->cellText(0, 0), QDate::currentDate().toString(QStringLiteral("d MMM yyyy")));
    // The icon is clicked through the table's viewport, at the centre of the rectangle the table
    // reports for it in the first row.
    QTest::mouseClick(journalTable(tab)->view()->viewport(), Qt::LeftButton, {}, journalTable(tab)->iconRect(0, 4, 0).center());
    // QPointer turns null when the dialog is destroyed, which is how the wait after the
    // confirmation sees that it has closed.
    QPointer<accounts::JournalEntryDialog> dialog = qobject_cast<accounts::JournalEntryDialog*>(OverlayDialog::openOver(&root));
    ASSERT_NE(dialog, nullptr);
    // The lines table may not exist yet when the dialog opens, so its presence is polled before
    // any cell or total is read.
    ASSERT_TRUE(spinUntil([&] { return dialog->findChild<DocTable*>(QStringLiteral("journalLines")) != nullptr; }));
    EXPECT_EQ(test::named<DocTable>(dialog, "journalLines")->cellText(0, 0), QStringLiteral("1010 — M-Pesa Till"));
    EXPECT_EQ(dialog->debitTotalText(), QStringLiteral("Ksh 2,500.00"));
    EXPECT_EQ(dialog->creditTotalText(), QStringLiteral("Ksh 2,499.99"));
    shoot(root, QStringLiteral("journal_dialog"));

    QTest::mouseClick(test::named<BusySlot>(dialog, "busySlot")->button(), Qt::LeftButton);
    // The dialog's button does not void at once: a confirmation must appear and be accepted first.
    ASSERT_TRUE(spinUntil([&] { return question(root) != nullptr; }));
    QTest::mouseClick(question(root)->deleteButton(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return !dialog; }));
    // The reversal now heads the list, the voided entry just below it.
    ASSERT_TRUE(spinUntil([&] {
        return journalCount(tab)->text() == QStringLiteral("26 entries") && tab->shownEntries().size() > 1 &&
               tab->shownEntries()[1].status == QStringLiteral("voided");
    }));
    // Voiding keeps the entry and adds a reversal, which is why the count rises from 25 to 26 and
    // the voided entry moves to index 1.
    EXPECT_EQ(tab->shownEntries()[0].sourceType, QStringLiteral("reversal"));
}

} // namespace orv::test

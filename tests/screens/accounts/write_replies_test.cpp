// Every accounts form at the loopback server with a reply it cannot read: a new journal entry,
// voiding one and a new ledger account take a 2xx as done and a 500 as a failure that keeps the
// form.
#include "accounts_fixture.h"
#include "providers/app_state.h"
#include "screens/accounts/account_form.h"
#include "screens/accounts/chart_tab.h"
#include "screens/accounts/journal_entries_tab.h"
#include "screens/accounts/journal_entry_dialog.h"
#include "screens/accounts/new_entry_form.h"
#include "support/find_named.h"
#include "support/write_replies.h"
#include "widgets/busy_slot.h"
#include "widgets/confirm_delete_dialog.h"
#include "widgets/form_banner.h"
#include "widgets/id_combo_box.h"
#include "widgets/list_state_view.h"
#include "widgets/primary_button.h"
#include "widgets/tap_button.h"
#include "widgets/text_button.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>

namespace orv::test {
namespace {

// The list's parts, found by the names the list kit gives them.
ListStateView* journalState(QObject* tab) { return named<ListStateView>(tab, QStringLiteral("journalState")); }

using namespace accounts;

// The refusal wording the three forms are held to, compared exactly in the journal form's banner,
// in the account form's error() and in the message bar after a void.
const QString kRefused = QStringLiteral("Request failed (500)");

// The detail served for je_7 when voidEntry() opens it. It balances, 50 debited to a1 against 50
// credited to a2, and its status is posted.
Json postedEntry()
{
    return Json{{"id", "je_7"},
                {"entry_date", "2026-03-15"},
                {"memo", "Owner capital injection"},
                {"source_type", "manual"},
                {"status", "posted"},
                {"lines", Json::array({Json{{"id", "l1"}, {"gl_account_id", "a1"}, {"debit", 50.0}, {"credit", 0}},
                                       Json{{"id", "l2"}, {"gl_account_id", "a2"}, {"debit", 0}, {"credit", 50.0}}})}};
}

class AccountsWriteRepliesTest : public WriteRepliesTest<AccountsTest> {
protected:
    void SetUp() override
    {
        WriteRepliesTest<AccountsTest>::SetUp();
        // The list holds exactly one entry. voidEntry() waits for a count of 1 and opens the first
        // entry, so adding more here would stall it.
        server.on("GET", "/accounting/journal-entries", Reply::json(entriesPage(Json::array({journalEntry(7)}), 1)));
        server.on("GET", "/accounting/journal-entries/je_7", Reply::json(postedEntry()));
    }

    // Keeps the shown widget in the fixture as a plain QWidget and hands it back under its own
    // type. Later steps find it again through entriesTab() or chartTab(), and close() deletes it.
    template <class W>
    W* show(W* w)
    {
        widget = showInWindow(w);
        return w;
    }
    void close()
    {
        // An overlay lies over the window rather than in the tab, so it is rejected first and
        // given time to go before the tab beneath it is deleted.
        if (OverlayDialog* d = OverlayDialog::openOver(&window))
            d->reject();
        settle();
        delete widget;
        // A bar left standing would let the next barText() check read the message of an earlier
        // write. Deleting is harmless when there is no bar, since current() then yields null.
        delete MessageBar::current(&window);
        settle();
    }

    // Fills in the steps of one write for the shared check to run. The lambdas run after this
    // method has returned, so they capture the fixture and look the tab up afresh instead of
    // holding on to locals.
    WriteForm newEntry()
    {
        WriteForm f{"new journal entry", "POST", "/accounting/journal-entries", {"/accounting/journal-entries"}};
        f.open = [this] {
            auto* tab = show(new JournalEntriesTab);
            // A failed ASSERT inside a lambda leaves only that lambda, not the test that called
            // it.
            ASSERT_TRUE(spinUntil([tab] { return journalState(tab)->state() != ListStateView::State::Loading; }));
            tab->openNewForm();
            ASSERT_TRUE(spinUntil([tab] { return tab->slotState() == JournalEntriesTab::SlotState::Form; }));
            // Row 0 takes account a1 and type index 0, row 1 takes a2 and index 1, and both get
            // 50, so the two lines differ in account and type but not in amount.
            for (int i : {0, 1}) {
                EntryLineRow* row = tab->form()->line(i);
                test::named<IdComboBox>(row, "lineAccount")->setChosenId(i == 0 ? QStringLiteral("a1") : QStringLiteral("a2"));
                test::named<QComboBox>(row, "lineType")->setCurrentIndex(i);
                test::named<QLineEdit>(row, "lineAmount")->setText(QStringLiteral("50"));
            }
        };
        f.submit = [this] { static_cast<TapButton*>(test::named<BusySlot>(entriesTab()->form(), "busySlot")->button())->click(); };
        f.settled = [this] {
            JournalEntriesTab* tab = entriesTab();
            // The order matters: after a success the form is closed, and form() must not be asked
            // for its saving state then.
            return !tab->isFormOpen() || !tab->form()->isSaving();
        };
        f.expectSaved = [this] {
            EXPECT_FALSE(entriesTab()->isFormOpen());
            EXPECT_EQ(barText(), QStringLiteral("Journal entry posted"));
        };
        f.expectKept = [this] {
            JournalEntriesTab* tab = entriesTab();
            ASSERT_TRUE(tab->isFormOpen());
            EXPECT_EQ(test::named<FormBanner>(tab->form(), "journalFormError")->text(), kRefused);
            // One typed value stands for the rest: an amount still reading 50 shows that the
            // refused form was not reset.
            EXPECT_EQ(test::named<QLineEdit>(tab->form()->line(0), "lineAmount")->text(), QStringLiteral("50"));
        };
        f.close = [this] { close(); };
        return f;
    }

    // Voids je_7 from its detail dialog. Unlike the other two writes, this one has a confirmation
    // between the first click and the request, so submit has two buttons to press.
    WriteForm voidEntry()
    {
        WriteForm f{"void of a journal entry", "POST", "/accounting/journal-entries/je_7/void",
                    {"/accounting/journal-entries"}};
        f.open = [this] {
            auto* tab = show(new JournalEntriesTab);
            ASSERT_TRUE(spinUntil([tab] { return tab->shownEntries().size() == 1; }));
            dialog = tab->viewEntry(tab->shownEntries()[0]);
            ASSERT_TRUE(spinUntil([this] { return !dialog->isLoadingDetail(); }));
            // The later steps use this slot without a null check, so its absence has to show up
            // here.
            ASSERT_NE(test::named<BusySlot>(dialog, "busySlot"), nullptr);
        };
        f.submit = [this] {
            // Counted before the click so that the wait below recognises a new request even if
            // earlier rounds already sent some: with 1 on record it waits for 2.
            const int voids = server.requestCount("POST", "/accounting/journal-entries/je_7/void");
            static_cast<TapButton*>(test::named<BusySlot>(dialog, "busySlot")->button())->click();
            ConfirmDeleteDialog* question = nullptr;
            ASSERT_TRUE(spinUntil([&] {
                // A question answered in an earlier round may still be a child of the window, so
                // only a visible, unanswered one counts.
                for (auto* d : window.findChildren<ConfirmDeleteDialog*>())
                    if (d->isVisible() && !d->isAnswered())
                        question = d;
                return question != nullptr;
            }));
            question->deleteButton()->click();
            // Waiting until the server has the request keeps settled from seeing an idle slot
            // before the write has begun and taking that for its end.
            ASSERT_TRUE(spinUntil(
                [&] { return server.requestCount("POST", "/accounting/journal-entries/je_7/void") > voids; }));
        };
        // A dialog that has been deleted counts as settled too; the QPointer reads null by then.
        f.settled = [this] { return !dialog || !test::named<BusySlot>(dialog, "busySlot")->isBusy(); };
        f.expectSaved = [this] { EXPECT_TRUE(!dialog || dialog->isAnswered()); };
        f.expectKept = [this] {
            ASSERT_TRUE(dialog);
            EXPECT_FALSE(dialog->isAnswered());
            EXPECT_EQ(barText(), kRefused);
        };
        f.close = [this] { close(); };
        return f;
    }

    // Adds an account through the chart tab's form. The wait for exactly 3 accounts ties it to the
    // chart data the server gives, so the two have to change together.
    WriteForm newAccount()
    {
        WriteForm f{"new ledger account", "POST", "/accounting/accounts", {"/accounting/accounts"}};
        f.open = [this] {
            auto* tab = show(new ChartTab);
            ASSERT_TRUE(spinUntil([tab] { return tab->shownAccounts().size() == 3; }));
            tab->openAdd();
            ASSERT_TRUE(spinUntil([tab] { return tab->slotState() == ChartTab::SlotState::Form; }));
            named<AccountForm>(tab, QStringLiteral("accountForm"))->codeField()->setText(QStringLiteral("1220"));
            named<AccountForm>(tab, QStringLiteral("accountForm"))->nameField()->setText(QStringLiteral("Petty Cash"));
        };
        f.submit = [this] { test::named<PrimaryButton>(named<AccountForm>(chartTab(), QStringLiteral("accountForm")), "saveAccount")->click(); };
        f.settled = [this] {
            ChartTab* tab = chartTab();
            // As with the journal form, a closed form already means settled, and the short circuit
            // avoids looking for a form that has gone.
            return !tab->isFormOpen() || !named<AccountForm>(tab, QStringLiteral("accountForm"))->isSaving();
        };
        f.expectSaved = [this] {
            EXPECT_FALSE(chartTab()->isFormOpen());
            EXPECT_EQ(barText(), QStringLiteral("Account created"));
        };
        f.expectKept = [this] {
            ChartTab* tab = chartTab();
            ASSERT_TRUE(tab->isFormOpen());
            EXPECT_EQ(named<AccountForm>(tab, QStringLiteral("accountForm"))->error(), kRefused);
            EXPECT_EQ(named<AccountForm>(tab, QStringLiteral("accountForm"))->nameField()->text(), QStringLiteral("Petty Cash"));
        };
        f.close = [this] { close(); };
        return f;
    }

    // Gives null when the other tab, or none, is showing. The steps use the result unchecked, so
    // they rely on open having run first.
    JournalEntriesTab* entriesTab() const { return qobject_cast<JournalEntriesTab*>(widget.data()); }
    ChartTab* chartTab() const { return qobject_cast<ChartTab*>(widget.data()); }

    // These go null by themselves when Qt deletes the object, which lets the steps test for a
    // dialog that has closed and lets close() run with nothing left to delete.
    QPointer<QWidget> widget;
    QPointer<JournalEntryDialog> dialog;
};

} // namespace

TEST_F(AccountsWriteRepliesTest, EveryAccountsFormJudgesAWriteByItsStatus)
{
    expectEveryReplyJudgedByStatus({newEntry(), voidEntry(), newAccount()});
}

} // namespace orv::test

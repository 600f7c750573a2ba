// The entry dialog against the loopback server: its lines and client-side totals, the void
// question and request, failures that leave the button usable, and the list refreshed on close.
#include "screens/accounts/journal_entry_dialog.h"

#include "accounts_fixture.h"
#include "providers/app_state.h"
#include "screens/accounts/journal_entries_tab.h"
#include "widgets/busy_slot.h"
#include "widgets/confirm_delete_dialog.h"
#include "widgets/doc_table.h"
#include "widgets/list_state_view.h"
#include "widgets/tap_button.h"
#include "widgets/text_button.h"
#include "support/find_named.h"

#include <QPointer>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace orv::test {
namespace {

// The list's parts, found by the names the list kit gives them.
ListStateView* journalState(QObject* tab) { return named<ListStateView>(tab, QStringLiteral("journalState")); }

using accounts::JournalEntriesTab;
using accounts::JournalEntryDialog;

// Builds a detail reply with three lines: one with its account object, one with only an account
// id, and one with zero on both sides. Debits and credits both come to 1500.5, and the reply
// carries no totals of its own.
Json detail(const char* id, const char* status, Json extra = Json::object())
{
    Json e{{"id", id},
           {"entry_date", "2026-03-15"},
           {"memo", "Owner capital injection"},
           {"source_type", "manual"},
           {"status", status},
           {"lines", Json::array({
                         Json{{"id", "l1"}, {"gl_account_id", "a1"}, {"gl_account", glAccount("a1", "1000", "Cash")},
                              {"debit", 1500.5}, {"credit", 0}, {"description", "Deposit"}},
                         Json{{"id", "l2"}, {"gl_account_id", "a2"}, {"debit", 0}, {"credit", 1500.5}},
                         Json{{"id", "l3"}, {"gl_account_id", "a3"}, {"debit", 0}, {"credit", 0}},
                     })}};
    // Applied last, so a key in extra wins over the default: {"memo", ""} blanks the memo and
    // leaves the rest alone. The value is replaced whole, so passing "lines" would drop all three
    // lines above.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        e[it.key()] = it.value();
    return e;
}

// Starts every test from a list tab that has finished loading, so a later list request can be read
// as a refresh.
class JournalEntryDialogTest : public AccountsTest {
protected:
    void SetUp() override
    {
        AccountsTest::SetUp();
        // Registered before the tab exists, so the list's first request finds its reply.
        server.on("GET", "/accounting/journal-entries", Reply::json(entriesPage(Json::array({journalEntry(7)}), 1)));
        tab = showInWindow(new JournalEntriesTab);
        // A fatal failure here keeps the test body from running against a list that never loaded.
        ASSERT_TRUE(spinUntil([&] { return journalState(tab)->state() == ListStateView::State::Content; }));
    }
    // Opens the dialog for the entry id; its detail is served at route (the id as it travels).
    JournalEntryDialog* view(const Json& reply, const char* id = "je_7", const char* route = "je_7")
    {
        // The detail route has to be in place before viewEntry asks for it.
        server.on("GET", std::string("/accounting/journal-entries/") + route, Reply::json(reply));
        ApiJournalEntry e = ApiJournalEntry::fromJson(journalEntry(7));
        // Only the id is swapped, so a test can open an id that needs percent-encoding while the
        // other fields stay those of entry 7.
        e.id = QString::fromUtf8(id);
        JournalEntryDialog* dialog = tab->viewEntry(e);
        // EXPECT, because a fatal ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(spinUntil([&] { return !dialog->isLoadingDetail(); }));
        return dialog;
    }
    // Null means the dialog has no busySlot, which the tests read as no Void button offered. The
    // cast is unchecked, so the slot must hold a TapButton.
    TapButton* voidButton(JournalEntryDialog* d) const
    {
        auto* slot = d->findChild<BusySlot*>(QStringLiteral("busySlot"));
        return slot ? static_cast<TapButton*>(slot->button()) : nullptr;
    }
    // Skips answered dialogs because one may still be a child of the window after its button was
    // clicked; a second void attempt must find its own question.
    ConfirmDeleteDialog* question() const
    {
        for (auto* d : window.findChildren<ConfirmDeleteDialog*>())
            if (d->isVisible() && !d->isAnswered())
                return d;
        return nullptr;
    }

    JournalEntriesTab* tab = nullptr;
};

TEST_F(JournalEntryDialogTest, LinesWithAndWithoutTheirAccountAndTotalsFromTheLines)
{
    JournalEntryDialog* d = view(detail("je_7", "posted", {{"entry_date", ""}}));
    DocTable* lines = test::named<DocTable>(d, "journalLines");
    ASSERT_NE(lines, nullptr);
    ASSERT_EQ(lines->rowCount(), 3);
    EXPECT_EQ(lines->cellText(0, 0), QStringLiteral("1000 — Cash"));
    EXPECT_EQ(lines->cellText(0, 1), QStringLiteral("Ksh 1,500.50"));
    EXPECT_EQ(lines->cellText(0, 2), QString());
    // Line l2 has no gl_account object, so the cell falls back to the bare account id.
    EXPECT_EQ(lines->cellText(1, 0), QStringLiteral("a2"));
    EXPECT_EQ(lines->cellText(2, 1), QString());
    EXPECT_EQ(lines->cellText(2, 2), QString());
    EXPECT_EQ(lines->cellText(0, 3), QStringLiteral("Deposit"));
    // 1500.5 + 0 + 0 on the debit side and 0 + 1500.5 + 0 on the credit side.
    EXPECT_EQ(d->debitTotalText(), QStringLiteral("Ksh 1,500.50"));
    EXPECT_EQ(d->creditTotalText(), QStringLiteral("Ksh 1,500.50"));
    // An empty date is no date: a dash, never today.
    EXPECT_EQ(d->facts(), (QStringList{QStringLiteral("Date: —"), QStringLiteral("Status: POSTED"),
                                       QStringLiteral("Source: manual"), QStringLiteral("Memo: Owner capital injection")}));
    EXPECT_NE(voidButton(d), nullptr);
}

TEST_F(JournalEntryDialogTest, NoVoidButtonUnlessExactlyPostedAndDetailFailuresShowInPlace)
{
    // The status differs from "posted" by one capital letter, which is enough to withhold the
    // button.
    JournalEntryDialog* d = view(detail("je_7", "Posted", {{"memo", ""}}));
    EXPECT_EQ(voidButton(d), nullptr);
    // An empty memo drops its fact altogether, leaving date, status and source; an empty date, by
    // contrast, keeps its place with a dash.
    EXPECT_EQ(d->facts().size(), 3);
    d->reject();
    settle();
    server.on("GET", "/accounting/journal-entries/je_8", Reply::json(Json{{"message", "Gone"}}, 404));
    // Opened without view(), since this test waits for the error text and not just for loading to
    // end.
    ApiJournalEntry e = ApiJournalEntry::fromJson(journalEntry(8));
    JournalEntryDialog* failed = tab->viewEntry(e);
    ASSERT_TRUE(spinUntil([&] { return !failed->errorText().isEmpty(); }));
    EXPECT_EQ(failed->errorText(), QStringLiteral("Error: Gone"));
}

TEST_F(JournalEntryDialogTest, CancellingTheQuestionSendsNothingAndClosingRefreshesTheList)
{
    JournalEntryDialog* d = view(detail("je_7", "posted"));
    voidButton(d)->click();
    ASSERT_TRUE(spinUntil([&] { return question() != nullptr; }));
    EXPECT_EQ(question()->deleteButton()->label(), QStringLiteral("Void"));
    question()->cancelButton()->click();
    // A request that must not come cannot be waited for, so the event loop runs for a fixed time
    // to let a stray POST arrive before the check.
    spinFor(100ms);
    EXPECT_TRUE(requestsTo("POST", "/accounting/journal-entries/je_7/void").empty());
    EXPECT_FALSE(d->isAnswered());
    // Counted just before closing, so the growth awaited below comes after it.
    const auto listed = requestsTo("GET", "/accounting/journal-entries").size();
    d->reject();
    ASSERT_TRUE(spinUntil([&] { return requestsTo("GET", "/accounting/journal-entries").size() > listed; }));
}

TEST_F(JournalEntryDialogTest, VoidingPostsAnEmptyObjectToTheEncodedPathAndCloses)
{
    // The id "je 7/x" must travel as je%207%2Fx; a bare slash would split it into two path
    // segments.
    server.on("POST", "/accounting/journal-entries/je%207%2Fx/void", Reply::json(Json{{"status", "voided"}}));
    // QPointer turns null when the dialog is destroyed, which is what the wait below watches; a
    // raw pointer would dangle.
    QPointer<JournalEntryDialog> d = view(detail("je 7/x", "posted"), "je 7/x", "je%207%2Fx");
    ASSERT_NE(voidButton(d), nullptr);
    const auto listed = requestsTo("GET", "/accounting/journal-entries").size();
    voidButton(d)->click();
    ASSERT_TRUE(spinUntil([&] { return question() != nullptr; }));
    question()->deleteButton()->click();
    ASSERT_TRUE(spinUntil([&] { return !d; }));
    std::vector<RecordedRequest> posts;
    // Collects POSTs to any path, so a request sent to a wrongly encoded one would be counted too.
    for (const auto& r : server.requests())
        if (r.method == "POST")
            posts.push_back(r);
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].fullPath, "/api/v1/accounting/journal-entries/je%207%2Fx/void");
    EXPECT_EQ(posts[0].body, "{}");
    ASSERT_TRUE(spinUntil([&] { return requestsTo("GET", "/accounting/journal-entries").size() > listed; }));
}

TEST_F(JournalEntryDialogTest, AFailedVoidKeepsTheDialogWithTheButtonEnabled)
{
    server.on("POST", "/accounting/journal-entries/je_7/void",
              Reply::json(Json{{"error_message", "Only posted entries can be voided"}}, 409));
    JournalEntryDialog* d = view(detail("je_7", "posted"));
    voidButton(d)->click();
    ASSERT_TRUE(spinUntil([&] { return question() != nullptr; }));
    question()->deleteButton()->click();
    ASSERT_TRUE(spinUntil([&] { return !barText().isEmpty(); }));
    EXPECT_EQ(barText(), QStringLiteral("Only posted entries can be voided"));
    EXPECT_FALSE(d->isAnswered());
    EXPECT_FALSE(test::named<BusySlot>(d, "busySlot")->isBusy());

    // Moves the client to a port the loopback server does not use, so the void fails without any
    // server message to show.
    ApiConfig::setBaseUrlForTesting(QStringLiteral("http://127.0.0.1:1/api/v1"));
    voidButton(d)->click();
    ASSERT_TRUE(spinUntil([&] { return question() != nullptr; }));
    question()->deleteButton()->click();
    // Waits for the prefix and not just for any text, because the bar may still show the message
    // of the first failure.
    ASSERT_TRUE(spinUntil([&] { return barText().startsWith(QStringLiteral("Failed to void journal entry: ")); }));
    // The reason after the prefix comes from the network layer, so only its presence is checked,
    // not its wording.
    EXPECT_GT(barText().size(), QStringLiteral("Failed to void journal entry: ").size());
    EXPECT_FALSE(d->isAnswered());
    EXPECT_FALSE(test::named<BusySlot>(d, "busySlot")->isBusy());
}

} // namespace
} // namespace orv::test

// The journal entries tab against the loopback server: sections, the status filter and paging,
// the empty texts, the form slot over the account list, the new-entry form and what it posts.
#include "screens/accounts/journal_entries_tab.h"

#include "accounts_fixture.h"
#include "providers/app_state.h"
#include "screens/accounts/new_entry_form.h"
#include "screens/accounts/accounts_screen.h"
#include "widgets/busy_slot.h"
#include "widgets/date_field.h"
#include "widgets/doc_table.h"
#include "widgets/form_banner.h"
#include "widgets/form_field.h"
#include "widgets/id_combo_box.h"
#include "widgets/line_rows.h"
#include "widgets/list_state_view.h"
#include "widgets/pager.h"
#include "widgets/primary_button.h"
#include "widgets/tap_button.h"
#include "widgets/text_button.h"
#include "support/find_named.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace orv::test {
namespace {

// The list's parts, found by the names the list kit gives them.
ListStateView* journalState(QObject* tab) { return named<ListStateView>(tab, QStringLiteral("journalState")); }
DocTable* journalTable(QObject* tab) { return named<DocTable>(tab, QStringLiteral("journalTable")); }
Pager* journalPager(QObject* tab) { return named<Pager>(tab, QStringLiteral("journalPager")); }
QLabel* journalCount(QObject* tab) { return named<QLabel>(tab, QStringLiteral("journalCount")); }

using accounts::JournalEntriesTab;

// The tests fill the new-entry form through its named fields and press its real button, so the
// form's own checks and the request it builds are both covered. The form helpers need an open
// form, so openNewForm() and formReady() come first.
class JournalEntriesTabTest : public AccountsTest {
protected:
    // Waits for any state but Loading, so an empty or failed list counts as open too; the test
    // then checks the state it expects.
    JournalEntriesTab* open()
    {
        tab = showInWindow(new JournalEntriesTab);
        EXPECT_TRUE(spinUntil([&] { return journalState(tab)->state() != ListStateView::State::Loading; }));
        return tab;
    }
    // Turns true once the accounts are in and the form stands in the slot. It gives false after a
    // time-out, so callers put it in an ASSERT before touching the form.
    bool formReady()
    {
        return spinUntil([&] { return tab->slotState() == JournalEntriesTab::SlotState::Form; });
    }
    // Fills line i with an account, a side and an amount.
    void fillLine(int i, const char* account, bool debit, const char* amount, const char* description = "")
    {
        accounts::EntryLineRow* row = tab->form()->line(i);
        // An empty id leaves the line without an account, which is how the "Required" check is
        // reached.
        test::named<IdComboBox>(row, "lineAccount")->setChosenId(QString::fromUtf8(account));
        // Index 0 is the debit side, index 1 the credit side.
        test::named<QComboBox>(row, "lineType")->setCurrentIndex(debit ? 0 : 1);
        test::named<QLineEdit>(row, "lineAmount")->setText(QString::fromUtf8(amount));
        test::named<QLineEdit>(row, "lineDescription")->setText(QString::fromUtf8(description));
    }
    // The slot hands out its button under a wider type, and the cast relies on it being a
    // TapButton. The result is not awaited: a refused entry shows its errors at once, while a good
    // one leaves the form saving.
    void post() { static_cast<TapButton*>(test::named<BusySlot>(tab->form(), "busySlot")->button())->click(); }

    JournalEntriesTab* tab = nullptr;
};

// The section decides which tab and title the screen shows. Leaving the section with the form open
// and coming back must give a closed form and a visible new-entry button.
TEST_F(JournalEntriesTabTest, SectionsChooseTheTabAndALeftFormComesBackClosed)
{
    appState().accountsSectionProvider.set(QStringLiteral("chart"));
    auto* screen = showInWindow(new accounts::AccountsScreen);
    EXPECT_EQ(screen->title(), QStringLiteral("Chart of Accounts"));
    appState().accountsSectionProvider.set(QStringLiteral("ledger"));
    settle();
    EXPECT_EQ(screen->title(), QStringLiteral("Accounts"));
    // Both "ledger" and "journal-entries" lead to this tab; the cast gives null for any other
    // kind, which the assertion catches.
    auto* shown = qobject_cast<JournalEntriesTab*>(screen->currentTab());
    ASSERT_NE(shown, nullptr);
    shown->openNewForm();
    EXPECT_TRUE(shown->isFormOpen());
    appState().accountsSectionProvider.set(QStringLiteral("trial-balance"));
    settle();
    appState().accountsSectionProvider.set(QStringLiteral("journal-entries"));
    settle();
    // The tab is asked for again, because the earlier pointer need not be valid after the section
    // has changed.
    auto* again = qobject_cast<JournalEntriesTab*>(screen->currentTab());
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->isFormOpen());
    EXPECT_FALSE(test::named<PrimaryButton>(again, "newJournalEntry")->isHidden());
}

// The rows carry awkward values: an empty date and memo, an unreadable date, a capitalised status
// and a date with a time. They must be shown as written or as a dash, never dropped.
TEST_F(JournalEntriesTabTest, TheFilterGoesBackToPageOneAndTheRowsShowAsWritten)
{
    server.on("GET", "/accounting/journal-entries", [](const RecordedRequest& r) {
        const bool voided = queryValue(r, "status") == "voided";
        return Reply::json(entriesPage(
            Json::array({journalEntry(1, voided ? "voided" : "posted", {{"entry_date", ""}, {"memo", ""}}),
                         journalEntry(2, "Posted", {{"entry_date", "garbage"}, {"source_type", "Sale"}}),
                         journalEntry(3, "posted", {{"entry_date", "2026-03-05T23:30:00Z"}, {"source_type", ""}})}),
            60));
    });
    open();
    // 60 entries at 20 a page make three pages, so the filter is chosen from the last one and has
    // to bring the tab back to page one.
    tab->setPage(3);
    ASSERT_TRUE(spinUntil([&] { return journalPager(tab)->page() == 3 && journalState(tab)->state() == ListStateView::State::Content; }));
    test::named<QComboBox>(tab, "journalStatusFilter")->setCurrentIndex(2);
    // setCurrentIndex does not emit activated, which QComboBox keeps for a user's choice, so the
    // choice is signalled by hand.
    emit test::named<QComboBox>(tab, "journalStatusFilter")->activated(2);
    ASSERT_TRUE(spinUntil([&] { return tab->statusFilter() == QStringLiteral("voided") && journalPager(tab)->page() == 1; }));
    // The row's status is checked as well as the count, since the unfiltered reply also has three
    // rows.
    ASSERT_TRUE(spinUntil([&] { return tab->shownEntries().size() == 3 && tab->shownEntries()[0].status == "voided"; }));
    EXPECT_EQ(requestsTo("GET", "/accounting/journal-entries").back().query, "page=1&per=20&status=voided");
    EXPECT_EQ(journalCount(tab)->text(), QStringLiteral("60 entries"));
    DocTable* t = journalTable(tab);
    EXPECT_EQ(t->cellText(0, 0), QStringLiteral("—"));
    EXPECT_EQ(t->cellText(0, 1), QStringLiteral("—"));
    // A date that cannot be read is shown as it came, so the user still sees what the entry holds.
    EXPECT_EQ(t->cellText(1, 0), QStringLiteral("garbage"));
    // The day is taken as written: 23:30 UTC on 5 March stays 5 March, even where local time is
    // already the 6th.
    EXPECT_EQ(t->cellText(2, 0), QStringLiteral("5 Mar 2026"));
    // Only the exact "posted" is green; the source is matched exactly too.
    EXPECT_EQ(t->cell(1, 3).look->text, QColor(0xE1, 0x1D, 0x48));
    EXPECT_EQ(t->cell(2, 3).look->text, QColor(0x16, 0x65, 0x34));
    EXPECT_EQ(t->cell(1, 2).look->background, QColor(0xF8, 0xFA, 0xFC));
    // An entry with an empty source still has a look, with an empty label; its presence is
    // asserted before it is read.
    ASSERT_TRUE(t->cell(2, 2).look);
    EXPECT_EQ(t->cell(2, 2).look->label, QString());
    EXPECT_TRUE(t->rowHover());
    EXPECT_EQ(t->cell(0, 4).icons.at(0).name, QStringLiteral("View Details"));
}

// The page size is 20, so 20 entries are the last count without a pager and 21 the first with two
// pages.
TEST_F(JournalEntriesTabTest, APagerOnlyPastOnePage)
{
    const struct {
        int count;
        bool shown;
    } cases[] = {{20, false}, {21, true}};
    for (const auto& c : cases) {
        server.on("GET", "/accounting/journal-entries", Reply::json(entriesPage(Json::array({journalEntry(1)}), c.count)));
        open();
        ASSERT_EQ(journalState(tab)->state(), ListStateView::State::Content);
        EXPECT_EQ(journalPager(tab)->isShown(), c.shown) << c.count;
        EXPECT_EQ(journalCount(tab)->text(), QString::number(c.count) + QStringLiteral(" entries"));
        if (c.shown) {
            EXPECT_EQ(journalPager(tab)->pages(), 2);
            // Centred, the arrows either side of the words.
            EXPECT_EQ(journalPager(tab)->form(), Pager::Form::CentredPageOf);
            EXPECT_EQ(test::named<QLabel>(journalPager(tab), "pagerText")->text(), QStringLiteral("Page 1 of 2"));
            // Page 1 has nothing before it, so the previous arrow is dead while the next one
            // works.
            EXPECT_FALSE(test::named<TapButton>(journalPager(tab), "pagerPrevious")->isTappable());
            EXPECT_TRUE(test::named<TapButton>(journalPager(tab), "pagerNext")->isTappable());
        }
        // Each case has its own reply, so the old tab goes before the next one is opened.
        delete tab;
        settle();
    }
}

TEST_F(JournalEntriesTabTest, EmptyTextsAndAnEmptyPagePastTheLastStepsBack)
{
    server.on("GET", "/accounting/journal-entries", [](const RecordedRequest& r) {
        const bool first = queryValue(r, "page") == "1";
        return Reply::json(entriesPage(first ? Json::array() : Json::array(), 0));
    });
    open();
    // The plain text belongs to the unfiltered list; with a filter set, the text names the status
    // instead.
    EXPECT_EQ(journalState(tab)->message(), QStringLiteral("No journal entries yet."));
    EXPECT_EQ(journalCount(tab)->text(), QStringLiteral("0 entries"));
    tab->setStatusFilter(QStringLiteral("voided"));
    ASSERT_TRUE(spinUntil([&] { return journalState(tab)->message() == QStringLiteral("No voided entries."); }));
    // A page that came back empty goes back towards the last page there is.
    server.on("GET", "/accounting/journal-entries", [](const RecordedRequest& r) {
        // 41 entries at 20 a page fill 20 + 20 + 1, so the last page is 3. Page 4 comes back empty
        // with that count, and the tab has to step back to 3.
        if (queryValue(r, "page") == "4")
            return Reply::json(entriesPage(Json::array(), 41));
        return Reply::json(entriesPage(Json::array({journalEntry(1)}), 41));
    });
    // The filter is cleared first because a change of filter returns to page one and would undo
    // setPage(4).
    tab->setStatusFilter(QString());
    tab->setPage(4);
    ASSERT_TRUE(spinUntil([&] { return tab->page() == 3 && journalState(tab)->state() == ListStateView::State::Content; }));
}

TEST_F(JournalEntriesTabTest, AFailedListShowsTheRedErrorViewAndRetryFetchesAgain)
{
    server.on("GET", "/accounting/journal-entries", Reply::json(Json{{"message", "Ledger offline"}}, 500));
    open();
    ASSERT_EQ(journalState(tab)->state(), ListStateView::State::Error);
    EXPECT_EQ(journalState(tab)->message(), QStringLiteral("Ledger offline"));
    // A failed list shows no count at all, since "0 entries" would claim that the list is empty.
    EXPECT_TRUE(journalCount(tab)->text().isEmpty());
    // Compared again after the retry, to prove that the button sent a request and did not merely
    // redraw.
    const auto before = requestsTo("GET", "/accounting/journal-entries").size();
    server.on("GET", "/accounting/journal-entries", Reply::json(entriesPage(Json::array({journalEntry(1)}), 1)));
    journalState(tab)->retryButton()->click();
    ASSERT_TRUE(spinUntil([&] { return journalState(tab)->state() == ListStateView::State::Content; }));
    EXPECT_GT(requestsTo("GET", "/accounting/journal-entries").size(), before);
}

// The form needs the accounts for its lines, so a failed account list shows an error in the slot
// instead of a form. Cancel closes the slot and brings the new-entry button back; retry leads on
// to the form.
TEST_F(JournalEntriesTabTest, AFailedAccountListOffersRetryAndCancel)
{
    server.on("GET", "/accounting/accounts", Reply::json(Json{{"message", "No chart"}}, 503));
    open();
    tab->openNewForm();
    ASSERT_TRUE(spinUntil([&] { return tab->slotState() == JournalEntriesTab::SlotState::Error; }));
    EXPECT_EQ(test::named<QLabel>(tab, "accountsError")->text(), QStringLiteral("Error loading accounts: No chart"));
    test::named<TextButton>(tab, "accountsCancel")->click();
    EXPECT_FALSE(tab->isFormOpen());
    EXPECT_FALSE(test::named<PrimaryButton>(tab, "newJournalEntry")->isHidden());
    tab->openNewForm();
    server.on("GET", "/accounting/accounts",
              Reply::json(Json{{"accounts", Json::array({glAccount("a1", "1000", "Cash")})}}));
    test::named<TextButton>(tab, "accountsRetry")->click();
    ASSERT_TRUE(formReady());
    // The reply has one account and the combo one entry, so it has no extra row for "none chosen".
    EXPECT_EQ(test::named<IdComboBox>(tab->form()->line(0), "lineAccount")->count(), 1);
}

TEST_F(JournalEntriesTabTest, OpeningResetsCancelKeepsAndLinesNeverDropBelowTwo)
{
    open();
    tab->openNewForm();
    ASSERT_TRUE(formReady());
    EXPECT_TRUE(test::named<PrimaryButton>(tab, "newJournalEntry")->isHidden());
    // This pointer is used across cancelling and reopening: the tab keeps one form and resets it
    // on opening.
    accounts::NewEntryForm* form = tab->form();
    EXPECT_EQ(test::named<DateField>(form, "entryDate")->text(), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    EXPECT_EQ(form->lineCount(), 2);
    // Every listed account is offered, the inactive one too.
    ASSERT_EQ(test::named<IdComboBox>(form->line(0), "lineAccount")->count(), 3);
    EXPECT_EQ(test::named<IdComboBox>(form->line(0), "lineAccount")->itemText(2), QStringLiteral("6900 — Old Petty Cash"));
    // Two lines are the least an entry may have, so with two the remove button is hidden.
    EXPECT_TRUE(form->rows()->removeButton(0)->isHidden());
    form->rows()->addButton()->click();
    ASSERT_EQ(form->lineCount(), 3);
    // With a third line all of them can be removed, the first two included.
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(form->rows()->removeButton(i)->isHidden()) << i;
    form->rows()->removeButton(2)->click();
    EXPECT_EQ(form->lineCount(), 2);
    test::named<QLineEdit>(form, "entryMemo")->setText(QStringLiteral("Kept"));
    test::named<TextButton>(form, "cancelJournalEntry")->click();
    EXPECT_FALSE(tab->isFormOpen());
    // Cancelling closes the form without clearing it; the memo goes when the form is next opened.
    EXPECT_EQ(test::named<QLineEdit>(form, "entryMemo")->text(), QStringLiteral("Kept"));
    tab->openNewForm();
    EXPECT_TRUE(test::named<QLineEdit>(form, "entryMemo")->text().isEmpty());
    EXPECT_EQ(form->lineCount(), 2);
    // The calendar opens at today, within 2000 to 2100.
    test::named<DateField>(form, "entryDate")->setDate(QDate(2001, 5, 5));
    // The field was set to 5 May 2001 just before, so a calendar that opened at the field's own
    // date would fail the check for today.
    OverlayDialog* picker = test::named<DateField>(form, "entryDate")->openPicker();
    auto* calendar = test::named<QCalendarWidget>(picker, "datePickerCalendar");
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->selectedDate(), QDate::currentDate());
    EXPECT_EQ(calendar->minimumDate(), QDate(2000, 1, 1));
    EXPECT_EQ(calendar->maximumDate(), QDate(2100, 1, 1));
    picker->reject();
}

TEST_F(JournalEntriesTabTest, FieldChecksShowUnderTheirFields)
{
    open();
    tab->openNewForm();
    ASSERT_TRUE(formReady());
    // Zero, plain text, an exponent, "nan" and a whole part of sixteen digits are all refused;
    // fifteen whole digits still pass, as a later test shows.
    for (const char* bad : {"0", "abc", "1e3", "nan", "1000000000000000"}) {
        fillLine(0, "a1", true, bad);
        fillLine(1, "", false, "10");
        post();
        // Both lines are checked in one go: the first shows its bad amount and the second its
        // missing account. The errors are read straight after the click, since no request is
        // involved.
        EXPECT_EQ(fieldError(test::named<QWidget>(tab->form()->line(0), "lineAmountCell")), QStringLiteral("Invalid")) << bad;
        EXPECT_EQ(fieldError(test::named<QWidget>(tab->form()->line(1), "lineAccountCell")), QStringLiteral("Required"));
    }
    // Gives a request sent by mistake time to arrive before the record is read as empty.
    settle();
    EXPECT_TRUE(requestsTo("POST", "/accounting/journal-entries").empty());
}

TEST_F(JournalEntriesTabTest, BalancedEntriesPostAndUnbalancedOnesAreRefused)
{
    server.on("POST", "/accounting/journal-entries", Reply::json(Json{{"id", "je_new"}}, 201));
    open();
    tab->openNewForm();
    ASSERT_TRUE(formReady());
    fillLine(0, "a1", true, "10");
    fillLine(1, "a2", false, "9.98");
    post();
    EXPECT_EQ(test::named<FormBanner>(tab->form(), "journalFormError")->text(), QStringLiteral("Entry is not balanced. Debits: Ksh 10.00, Credits: Ksh 9.98"));
    // Equal amounts on the same side do not balance: this makes 20.00 in debits and nothing in
    // credits.
    fillLine(1, "a2", true, "10");
    post();
    EXPECT_TRUE(test::named<FormBanner>(tab->form(), "journalFormError")->text().startsWith(QStringLiteral("Entry is not balanced.")));
    settle();
    EXPECT_TRUE(requestsTo("POST", "/accounting/journal-entries").empty());

    fillLine(0, "a1", true, "100");
    fillLine(1, "a2", false, "99.99");
    const auto listed = requestsTo("GET", "/accounting/journal-entries").size();
    post();
    // Read before the event loop turns, so the click itself has to put the form into its saving
    // state; cancel is locked for as long as the request runs.
    EXPECT_TRUE(tab->form()->isSaving());
    EXPECT_FALSE(test::named<TextButton>(tab->form(), "cancelJournalEntry")->isEnabled());
    ASSERT_TRUE(spinUntil([&] { return !tab->isFormOpen(); }));
    EXPECT_EQ(barText(), QStringLiteral("Journal entry posted"));
    ASSERT_EQ(requestsTo("POST", "/accounting/journal-entries").size(), 1u);
    // A line carries either a debit or a credit, written as a number. The date is today's from the
    // form's reset, and the empty memo and descriptions send no key.
    EXPECT_EQ(requestsTo("POST", "/accounting/journal-entries")[0].body,
              R"({"entry_date":")" + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toStdString() +
                  R"(","lines":[{"gl_account_id":"a1","debit":100.0},{"gl_account_id":"a2","credit":99.99}]})");
    // A posted entry makes the list fetch again, so that it can appear there.
    ASSERT_TRUE(spinUntil([&] { return requestsTo("GET", "/accounting/journal-entries").size() > listed; }));
}

TEST_F(JournalEntriesTabTest, FifteenWholeDigitsBalanceToTheCent)
{
    server.on("POST", "/accounting/journal-entries", Reply::json(Json{{"id", "je_new"}}, 201));
    open();
    tab->openNewForm();
    ASSERT_TRUE(formReady());
    // As doubles, 10^16 cents are past where whole cents can be told apart.
    fillLine(0, "a1", true, "100000000000000");
    fillLine(1, "a2", false, "0.01");
    post();
    EXPECT_EQ(test::named<FormBanner>(tab->form(), "journalFormError")->text(),
              QStringLiteral("Entry is not balanced. Debits: Ksh 100,000,000,000,000.00, Credits: Ksh 0.01"));
    settle();
    EXPECT_TRUE(requestsTo("POST", "/accounting/journal-entries").empty());

    // A double holds every whole number up to 2^53, about 9.0 × 10^15. This amount is
    // 99,999,999,999,999,999 cents, well beyond that, and it must still balance against itself.
    fillLine(0, "a1", true, "999999999999999.99");
    fillLine(1, "a2", false, "999999999999999.99");
    post();
    ASSERT_TRUE(spinUntil([&] { return !tab->isFormOpen(); }));
    // Lets a second post turn up before the count, so that exactly one is proven.
    settle();
    EXPECT_EQ(requestsTo("POST", "/accounting/journal-entries").size(), 1u);
}

// The server's error_message is shown when there is one; the empty 500 reply gets a text made from
// the status code. Either way the form stays open with its lines and can be cancelled again.
TEST_F(JournalEntriesTabTest, ARejectedPostKeepsTheFormAndItsLines)
{
    const struct {
        Reply reply;
        const char* banner;
    } cases[] = {
        {Reply::json(Json{{"error_message", "Period is closed"}}, 422), "Period is closed"},
        {Reply::empty(500), "Request failed (500)"},
    };
    open();
    for (const auto& c : cases) {
        server.on("POST", "/accounting/journal-entries", c.reply);
        tab->openNewForm();
        ASSERT_TRUE(formReady());
        fillLine(0, "a1", true, "50", "   ");
        fillLine(1, "a2", false, "50");
        test::named<QLineEdit>(tab->form(), "entryMemo")->setText(QStringLiteral("   "));
        post();
        // The form does not close after a refusal, so the end of the saving state is what tells
        // that the answer is in.
        ASSERT_TRUE(spinUntil([&] { return !tab->form()->isSaving(); }));
        EXPECT_EQ(test::named<FormBanner>(tab->form(), "journalFormError")->text(), QString::fromUtf8(c.banner));
        EXPECT_TRUE(tab->isFormOpen());
        EXPECT_EQ(test::named<QLineEdit>(tab->form()->line(0), "lineAmount")->text(), QStringLiteral("50"));
        EXPECT_TRUE(test::named<TextButton>(tab->form(), "cancelJournalEntry")->isEnabled());
    }
    // Index 0 is the first case's request. A memo or description of blanks alone is sent as an
    // empty string, while the second line's untouched description has no key.
    EXPECT_EQ(requestsTo("POST", "/accounting/journal-entries")[0].body,
              R"({"entry_date":")" + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toStdString() +
                  R"(","memo":"","lines":[{"gl_account_id":"a1","debit":50.0,"description":""},)"
                  R"({"gl_account_id":"a2","credit":50.0}]})");
    // A refused connection says so in the form's own words.
    ApiConfig::setBaseUrlForTesting(QStringLiteral("http://127.0.0.1:1/api/v1"));
    // The refused form is still filled in, so it can be posted again as it stands. No answer comes
    // back this time, so there is no message or status code to show.
    post();
    ASSERT_TRUE(spinUntil([&] { return !tab->form()->isSaving(); }));
    EXPECT_EQ(test::named<FormBanner>(tab->form(), "journalFormError")->text(), QStringLiteral("Failed to post journal entry."));
}

} // namespace
} // namespace orv::test

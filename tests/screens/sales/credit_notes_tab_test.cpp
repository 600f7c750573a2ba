// The credit-note list, detail, edit and delete at the loopback server: the eTIMS block, the edit
// bodies, the step back from an empty page, a slow save that must not touch the next edit, and the
// delete question.
#include "screens/sales/credit_notes_tab.h"

#include "sales_fixture.h"
#include "screens/sales/credit_note_detail_view.h"
#include "widgets/busy_slot.h"
#include "widgets/confirm_delete_dialog.h"
#include "widgets/doc_table.h"
#include "widgets/edit_panel.h"
#include "widgets/list_state_view.h"
#include "widgets/pager.h"
#include "widgets/primary_button.h"
#include "widgets/qr_image.h"
#include "widgets/secondary_button.h"
#include "widgets/status_toggle.h"
#include "support/find_named.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace orv::test {
namespace {

// The list's parts, found by the names the list kit gives them.
QLabel* countLabel(QObject* tab) { return named<QLabel>(tab, QStringLiteral("creditNotesCount")); }
ListStateView* listState(QObject* tab) { return named<ListStateView>(tab, QStringLiteral("creditNotesState")); }
Pager* pager(QObject* tab) { return named<Pager>(tab, QStringLiteral("creditNotesPager")); }
DocTable* table(QObject* tab) { return named<DocTable>(tab, QStringLiteral("creditNotesTable")); }

using sales::CreditNotesTab;

const std::string kLink = "https://etims.kra.go.ke/common/link/etims/receipt/indexEtimsReceiptData?Data=CN1";

// Builds a note with one item of 2 × 100. Keys in extra are written last, so they can replace the
// defaults as well as add to them.
Json noteJson(int number, const char* status, Json extra = Json::object())
{
    Json n{{"id", "cn_" + std::to_string(number)},
           {"sale_number", number},
           {"subtotal", 200.0},
           {"total", 200.0},
           {"status", status},
           {"created_at", "2026-03-04T10:00:00Z"},
           {"items", Json::array({Json{{"id", "i1"}, {"product_id", "prd_1"}, {"product", {{"name", "Milk"}}},
                                       {"quantity", 2}, {"unit_price", 100.0}, {"total", 200.0}}})}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        n[it.key()] = it.value();
    return n;
}

// The count is the number of notes over all pages, not the number of rows passed in. With 20 a
// page, a count of 21 makes two pages.
Json notesPage(Json notes, std::int64_t count, std::int64_t page = 1)
{
    return Json{{"credit_notes", std::move(notes)}, {"pagination", {{"count", count}, {"page", page}, {"per", 20}}}};
}

class CreditNotesTabTest : public SalesTabTest {
protected:
    // Creates a tab and returns once its first list fetch has ended. The list reply must be
    // registered before this is called, because the tab fetches on its own.
    CreditNotesTab& open()
    {
        tab = new CreditNotesTab(&window);
        tab->resize(window.size());
        tab->show();
        EXPECT_TRUE(spinUntil([&] { return listSettled(); }));
        return *tab;
    }
    // Any state but loading counts as settled, so an empty or failed list ends the wait too.
    bool listSettled() const { return listState(tab)->state() != ListStateView::State::Loading; }
    int listGets() const { return server.requestCount("GET", "/credit-notes"); }
    // Collects the saves of all notes in the order received, so the last entry is the latest save.
    std::vector<RecordedRequest> puts() const
    {
        std::vector<RecordedRequest> out;
        for (const auto& r : server.requests())
            if (r.method == "PUT")
                out.push_back(r);
        return out;
    }

    CreditNotesTab* tab = nullptr;
};

} // namespace

TEST_F(CreditNotesTabTest, TheDetailShowsEtimsOnlyForVerifiedNotes)
{
    struct Case {
        const char* name;
        Json extra;
        bool code;       // a QR box is shown
        bool emptyBox;   // ... and it is empty
    };
    // A code box needs both the result 000 and a link field. An empty link still counts as a link,
    // so that case shows a box with nothing in it instead of the label for unverified notes.
    const Case cases[] = {
        {"000 with a link", Json{{"etims_result_code", "000"}, {"etims_verification_url", kLink}, {"etims_sdcid", "KRACU01"}},
         true, false},
        {"another code", Json{{"etims_result_code", "910"}, {"etims_verification_url", kLink}}, false, false},
        {"no link", Json{{"etims_result_code", "000"}}, false, false},
        {"an empty link", Json{{"etims_result_code", "000"}, {"etims_verification_url", ""}}, true, true},
    };
    server.on("GET", "/credit-notes", Reply::json(notesPage(Json::array({noteJson(7, "COMPLETED")}), 1)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases use note 7, so its detail reply is replaced before each tab is opened.
        server.on("GET", "/credit-notes/cn_7", Reply::json(noteJson(7, "COMPLETED", c.extra)));
        open();
        // The click goes to the viewport because that is the widget that receives a Qt table
        // view's mouse events. Icon 0 opens the detail; the delete test clicks icon 2 of the same
        // row.
        QTest::mouseClick(table(tab)->view()->viewport(), Qt::LeftButton, {},
                          table(tab)->iconRect(0, 5, 0).center());
        // The detail page can be open while its note is still being fetched, so both the mode and
        // the view's state are awaited before looking inside the body.
        ASSERT_TRUE(spinUntil([&] {
            return tab->mode() == CreditNotesTab::Mode::Detail &&
                   tab->detail()->state() == sales::DocumentDetailView::State::Shown;
        }));
        QWidget* body = tab->detail()->body();
        auto* qr = body->findChild<QrImage*>();
        auto* none = body->findChild<QLabel*>(QStringLiteral("notVerified"));
        // Exactly one of the two is expected: the code box or the label saying the note is not
        // verified.
        EXPECT_EQ(qr != nullptr, c.code);
        EXPECT_EQ(none != nullptr, !c.code);
        if (qr) {
            EXPECT_EQ(qr->modules().has_value(), !c.emptyBox);
            EXPECT_EQ(qr->link(), c.emptyBox ? QString() : toQString(kLink));
        }
        EXPECT_EQ(server.lastRequest()->path, "/credit-notes/cn_7");
        QTest::mouseClick(tab->detail()->backButton(), Qt::LeftButton);
        EXPECT_EQ(tab->mode(), CreditNotesTab::Mode::List);
        // The next case opens its own tab in the same window, so this one is removed first.
        delete tab;
        settle();
    }
}

// Note 7 has a lower-case status that matches no button, so the toggle shows no selection. The
// save must still send "pending" as it came, and cleared notes must go out as an empty string so
// that the server can erase the old text.
TEST_F(CreditNotesTabTest, EditsSendTheStatusAsItCameAndTheNotesAlways)
{
    server.on("GET", "/credit-notes",
              Reply::json(notesPage(Json::array({noteJson(7, "pending", {{"notes", "Damaged"}}), noteJson(8, "COMPLETED")}), 2)));
    server.on("PUT", "/credit-notes/cn_7", Reply::json(Json::object()));
    open();
    EXPECT_EQ(countLabel(tab)->text(), QStringLiteral("2 credit note(s)"));
    EXPECT_TRUE(test::named<PrimaryButton>(tab, "openCreditNoteForm")->isVisible());
    tab->startEdit(tab->shown()[0]);
    EXPECT_TRUE(test::named<EditPanel>(tab, "creditNoteEditPanel")->isVisible());
    EXPECT_EQ(test::named<EditPanel>(tab, "creditNoteEditPanel")->heading(), QStringLiteral("Edit Credit Note #7"));
    EXPECT_EQ(test::named<StatusToggle>(tab, "creditNoteEditStatus")->selectedIndex(), -1);
    EXPECT_EQ(test::named<QPlainTextEdit>(tab, "creditNoteEditNotes")->toPlainText(), QStringLiteral("Damaged"));
    EXPECT_FALSE(test::named<PrimaryButton>(tab, "openCreditNoteForm")->isVisible());
    EXPECT_TRUE(test::named<SecondaryButton>(tab, "cancelCreditNoteEdit")->isVisible());
    test::named<QPlainTextEdit>(tab, "creditNoteEditNotes")->clear();
    // Read before the click, so that the check further down proves one refetch after the save and
    // no more.
    const int before = listGets();
    QTest::mouseClick(test::named<EditPanel>(tab, "creditNoteEditPanel")->saveSlot()->button(), Qt::LeftButton);
    // The panel closes when the save succeeds, so its disappearance shows that the reply has been
    // handled.
    ASSERT_TRUE(spinUntil([&] { return !test::named<EditPanel>(tab, "creditNoteEditPanel")->isVisible(); }));
    ASSERT_EQ(puts().size(), 1u);
    EXPECT_EQ(puts()[0].body, R"({"status":"pending","notes":""})");
    ASSERT_TRUE(spinUntil([&] { return listGets() == before + 1; }));
    EXPECT_TRUE(test::named<PrimaryButton>(tab, "openCreditNoteForm")->isVisible());

    // A refusal stays in the panel with what was chosen.
    server.on("PUT", "/credit-notes/cn_8", Reply::json(Json{{"message", "Credit note is locked"}}, 409));
    tab->startEdit(tab->shown()[1]);
    test::named<StatusToggle>(tab, "creditNoteEditStatus")->setValue(QStringLiteral("CANCELLED"));
    test::named<QPlainTextEdit>(tab, "creditNoteEditNotes")->setPlainText(QStringLiteral("  wrong customer "));
    tab->submitEdit();
    // The error text appears with the refusal. Until then the panel looks the same as during the
    // save, so this is what the test waits for.
    ASSERT_TRUE(spinUntil([&] { return !test::named<EditPanel>(tab, "creditNoteEditPanel")->error().isEmpty(); }));
    EXPECT_EQ(test::named<EditPanel>(tab, "creditNoteEditPanel")->error(), QStringLiteral("Credit note is locked"));
    EXPECT_EQ(puts().back().body, R"({"status":"CANCELLED","notes":"wrong customer"})");
    EXPECT_EQ(test::named<StatusToggle>(tab, "creditNoteEditStatus")->value(), QStringLiteral("CANCELLED"));
    // The button has to be free again after a refusal, or the user could not retry with the
    // choices still in the panel.
    EXPECT_FALSE(test::named<EditPanel>(tab, "creditNoteEditPanel")->saveSlot()->isBusy());
}

TEST_F(CreditNotesTabTest, ASlowSaveOfOneNoteLeavesTheNextEditAlone)
{
    server.on("GET", "/credit-notes",
              Reply::json(notesPage(Json::array({noteJson(7, "COMPLETED"), noteJson(8, "PENDING", {{"notes", "B"}})}), 2)));
    // The delay keeps the first save unanswered while the second note is opened and edited.
    server.on("PUT", "/credit-notes/cn_7", Reply::json(Json::object()).after(std::chrono::milliseconds(400)));
    open();
    tab->startEdit(tab->shown()[0]);
    tab->submitEdit();
    EXPECT_TRUE(test::named<EditPanel>(tab, "creditNoteEditPanel")->saveSlot()->isBusy());
    // Makes sure the first save is on its way before the panel moves to the other note.
    ASSERT_TRUE(spinUntil([&] { return puts().size() == 1u; }));
    const int before = listGets();
    tab->startEdit(tab->shown()[1]);
    // The busy state belongs to the save of note 7, so opening note 8 must show a button that can
    // be used.
    EXPECT_FALSE(test::named<EditPanel>(tab, "creditNoteEditPanel")->saveSlot()->isBusy());
    test::named<StatusToggle>(tab, "creditNoteEditStatus")->setValue(QStringLiteral("CANCELLED"));
    test::named<QPlainTextEdit>(tab, "creditNoteEditNotes")->setPlainText(QStringLiteral("B, typed"));
    // The refetch follows the late reply, so its arrival shows that the first save has finished.
    // The timeout is well above the 400 ms delay.
    ASSERT_TRUE(spinUntil([&] { return listGets() == before + 1; }, std::chrono::seconds(3)));
    spinFor(std::chrono::milliseconds(50));
    // Checked with ASSERT because the next line reads through the optional.
    ASSERT_TRUE(tab->editing());
    EXPECT_EQ(tab->editing()->id, QStringLiteral("cn_8"));
    EXPECT_TRUE(test::named<EditPanel>(tab, "creditNoteEditPanel")->isVisible());
    EXPECT_EQ(test::named<EditPanel>(tab, "creditNoteEditPanel")->heading(), QStringLiteral("Edit Credit Note #8"));
    EXPECT_EQ(test::named<StatusToggle>(tab, "creditNoteEditStatus")->value(), QStringLiteral("CANCELLED"));
    // The server still gives "B" as the notes of this note, so the typed text would be lost if the
    // refetch filled the panel again.
    EXPECT_EQ(test::named<QPlainTextEdit>(tab, "creditNoteEditNotes")->toPlainText(), QStringLiteral("B, typed"));
    EXPECT_FALSE(test::named<EditPanel>(tab, "creditNoteEditPanel")->saveSlot()->isBusy());
}

TEST_F(CreditNotesTabTest, AnEmptyPagePastTheLastStepsBack)
{
    struct Case {
        int page;
        std::int64_t count;
        int landing;
    };
    // With 21 notes there are two pages, so page 3 has to land on 2. With none at all, page 2 has
    // to land on 1, the lowest page there is.
    const Case cases[] = {{3, 21, 2}, {2, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        // The case is captured by value because the server keeps the handler and calls it later.
        // It answers by the page asked for: pages before the starting one hold a row if there are
        // notes, the starting page is empty.
        server.on("GET", "/credit-notes", [c](const RecordedRequest& r) {
            const int page = std::stoi(queryValue(r, "page"));
            Json rows = Json::array();
            if (page < c.page && c.count > 0)
                rows.push_back(noteJson(7, "COMPLETED"));
            return Reply::json(notesPage(rows, c.count, page));
        });
        // Earlier cases made list requests too, and the count below must cover this case alone.
        server.clearRequests();
        // The page is set before the tab exists, so the very first fetch already asks for the page
        // past the end.
        appState().creditNotesPageProvider.set(c.page);
        tab = new CreditNotesTab(&window);
        tab->show();
        // The page number can change while the second fetch is still running, so the list must
        // have settled as well.
        ASSERT_TRUE(spinUntil([&] { return appState().creditNotesPageProvider.get() == c.landing && listSettled(); }));
        // One fetch for the empty page and one for the page landed on. A higher count would mean
        // the tab went on stepping or fetched a page twice.
        EXPECT_EQ(listGets(), 2);
        EXPECT_EQ(queryValue(server.requests().back(), "per"), "20");
        if (c.count == 0) {
            EXPECT_EQ(listState(tab)->message(), QStringLiteral("No credit notes yet."));
            // An empty list shows its message without a pager, since there is no page to move to.
            EXPECT_FALSE(pager(tab)->isShown());
            EXPECT_EQ(countLabel(tab)->text(), QStringLiteral("0 credit note(s)"));
        } else {
            EXPECT_EQ(pager(tab)->text(), QStringLiteral("Page 2 of 2"));
        }
        delete tab;
        settle();
    }
}

TEST_F(CreditNotesTabTest, DeleteAsksWithTheNumberThenRefetches)
{
    server.on("GET", "/credit-notes", Reply::json(notesPage(Json::array({noteJson(7, "COMPLETED")}), 1)));
    server.on("DELETE", "/credit-notes/cn_7", Reply::json(Json::object()));
    open();
    QString title, sentence;
    // The timer is started before the click, so the dialog gets its answer from the event loop
    // even if the click does not return while the dialog is open.
    QTimer::singleShot(50, [&] {
        auto* d = window.findChild<ConfirmDeleteDialog*>();
        // A failed ASSERT leaves the lambda alone. The test would then fail further down, where it
        // waits for a delete request that never comes.
        ASSERT_NE(d, nullptr);
        // Sorts the dialog's texts by font: bold labels make up the title and the rest the
        // sentence. Both are checked with contains, as other labels may add to them.
        for (QLabel* l : d->findChildren<QLabel*>())
            (l->font().bold() ? title : sentence) += l->text();
        d->accept();
    });
    // Read before the click, because the refetch may already have started by the time the click
    // returns.
    const int before = listGets();
    QTest::mouseClick(table(tab)->view()->viewport(), Qt::LeftButton, {}, table(tab)->iconRect(0, 5, 2).center());
    ASSERT_TRUE(spinUntil([&] { return server.requestCount("DELETE", "/credit-notes/cn_7") == 1; }));
    ASSERT_TRUE(spinUntil([&] { return listGets() == before + 1; }));
    EXPECT_TRUE(title.contains(QStringLiteral("Delete Credit Note")));
    EXPECT_TRUE(sentence.contains(QStringLiteral("Are you sure you want to delete Credit Note #7? This cannot be undone.")));
}

} // namespace orv::test

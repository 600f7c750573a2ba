// The delivery-note list, dialog, edit and delete at the loopback server: the chips and the
// "status" query, the empty text, the dialog sending nothing, the edit bodies as received (a
// status outside the four, an emptied field, no date, the day held in Nairobi), a slow save
// outliving its panel, and the delete question. The whole file runs three hours ahead of UTC.
#include "screens/sales/delivery_notes_tab.h"

#include "providers/app_state.h"
#include "sales_fixture.h"
#include "widgets/busy_slot.h"
#include "widgets/confirm_delete_dialog.h"
#include "widgets/date_field.h"
#include "widgets/doc_detail_dialog.h"
#include "widgets/doc_table.h"
#include "widgets/edit_panel.h"
#include "widgets/form_banner.h"
#include "widgets/list_state_view.h"
#include "widgets/status_chips.h"
#include "widgets/totals_block.h"
#include "support/find_named.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include <ctime>

namespace orv::test {
namespace {

// The list's parts, found by the names the list kit gives them.
QLabel* countLabel(QObject* tab) { return named<QLabel>(tab, QStringLiteral("deliveryNotesCount")); }
// The three finders look the widgets up by name again at each call, so a test never keeps a
// pointer from an earlier state of the list.
ListStateView* listState(QObject* tab) { return named<ListStateView>(tab, QStringLiteral("deliveryNotesState")); }
DocTable* table(QObject* tab) { return named<DocTable>(tab, QStringLiteral("deliveryNotesTable")); }

using sales::DeliveryNotesTab;

// Runs while the program's globals are initialised, before a test turns a time into a local day.
// tzset makes the C library read TZ again; setting the variable alone may not be enough. Nairobi
// is UTC+3 all year, so a time from 21:00Z onwards falls on the next local day.
const bool kZoneSet = [] {
    qputenv("TZ", "Africa/Nairobi");
    tzset();
    return true;
}();

// One number gives both the id and the printed number: 7 makes "dn_7" and 7, which is why the PUT
// and DELETE paths below end in "dn_7". Without extra, the note has no delivery date, shipping
// method, notes or invoice.
Json noteJson(int number, const char* status, Json extra = Json::object())
{
    // The amounts agree with the single item: 2 x 100 = 200, with no tax and no discount.
    Json n{{"id", "dn_" + std::to_string(number)},
           {"delivery_note_number", number},
           {"subtotal", 200.0},
           {"tax", 0.0},
           {"discount", 0.0},
           {"total", 200.0},
           {"status", status},
           {"created_at", "2026-03-04T10:00:00Z"},
           {"items", Json::array({Json{{"product_name", "Milk"}, {"quantity", 2}, {"unit_price", 100.0}, {"total", 200.0}}})}};
    // A key in extra is added or replaces the one above. The replacement is whole and top-level,
    // so passing "items" would drop the Milk line rather than merge with it.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        n[it.key()] = it.value();
    return n;
}

// The count is what the server claims and is not taken from the array, so a test must keep the two
// in step. The page in the reply is 1 whatever page was asked for.
Json notesPage(Json notes, std::int64_t count, std::int64_t per = 20)
{
    return Json{{"delivery_notes", std::move(notes)}, {"pagination", {{"count", count}, {"page", 1}, {"per", per}}}};
}

class DeliveryNotesTabTest : public SalesTabTest {
protected:
    void SetUp() override
    {
        // The filter and the page live in the app state, outside the tab, so they are set back
        // before each test. Otherwise a chip tapped in one test could shape the first query of the
        // next.
        SalesTabTest::SetUp();
        appState().deliveryNotesStatusFilterProvider.set(std::nullopt);
        appState().deliveryNotesPageProvider.set(1);
    }
    DeliveryNotesTab& open()
    {
        // The window is passed as the parent, and the fixture keeps only a plain pointer that it
        // never deletes.
        tab = new DeliveryNotesTab(&window);
        tab->resize(window.size());
        tab->show();
        // Waits until the first fetch is answered, so that callers may index shown() at once. Any
        // state but Loading ends the wait, an error included. EXPECT is used because a fatal
        // assertion cannot stand in a function that returns a value.
        EXPECT_TRUE(spinUntil([&] { return listState(tab)->state() != ListStateView::State::Loading; }));
        return *tab;
    }
    // Gives copies in the order the server holds them, so an earlier result does not grow. The
    // tests take back() as the newest request, which needs at least one match: back() of an empty
    // vector is undefined.
    std::vector<RecordedRequest> requests(const char* method) const
    {
        std::vector<RecordedRequest> out;
        for (const auto& r : server.requests())
            if (r.method == method)
                out.push_back(r);
        return out;
    }
    // The path must match exactly, so only list fetches count and a path such as
    // "/delivery-notes/dn_7" does not.
    std::vector<RecordedRequest> gets() const
    {
        std::vector<RecordedRequest> out;
        for (const auto& r : requests("GET"))
            if (r.path == "/delivery-notes")
                out.push_back(r);
        return out;
    }
    // Looks for the key, not its value: "status=" would count as present. That is how a test tells
    // a filter left out from one sent empty.
    static bool hasKey(const RecordedRequest& r, const std::string& key)
    {
        for (const auto& [k, v] : r.queryItems)
            if (k == key)
                return true;
        return false;
    }
    // Presses the panel's own button and waits for the save to end; the panel must be open. A
    // failed assertion in here leaves only this helper, and the calling test goes on.
    void save()
    {
        // Counted before the click, so that a PUT from an earlier save in the same test cannot
        // satisfy the wait.
        const std::size_t before = requests("PUT").size();
        QTest::mouseClick(test::named<EditPanel>(tab, "deliveryNoteEditPanel")->saveSlot()->button(), Qt::LeftButton);
        // Both halves are needed. The new PUT shows that the server has the body, but the panel
        // handles the answer later, and only then does the slot stop being busy and the error or
        // closing can be checked.
        ASSERT_TRUE(spinUntil([&] { return requests("PUT").size() > before && !test::named<EditPanel>(tab, "deliveryNoteEditPanel")->saveSlot()->isBusy(); }));
    }

    DeliveryNotesTab* tab = nullptr;
};

} // namespace

// Follows the status filter from chip to query and back, with the page and the empty text checked
// on the way.
TEST_F(DeliveryNotesTabTest, ChipsFilterAndGoToPageOneAndAnEmptyPageSaysSo)
{
    ASSERT_TRUE(kZoneSet);
    server.on("GET", "/delivery-notes", Reply::json(notesPage(Json::array({noteJson(1, "IN_TRANSIT")}), 1)));
    open();
    EXPECT_EQ(countLabel(tab)->text(), QStringLiteral("1 delivery note(s)"));
    EXPECT_EQ(table(tab)->cellText(0, 5), QStringLiteral("IN_TRANSIT"));
    EXPECT_EQ(table(tab)->cell(0, 5).variant, BadgeVariant::blue);
    // With no filter the key is left out altogether, not sent with an empty value.
    EXPECT_FALSE(hasKey(gets().back(), "status"));
    EXPECT_EQ(queryValue(gets().back(), "per"), "20");

    // Moves to page 3 first, so that "page=1" after the tap proves a reset. From page 1 that check
    // would pass without one.
    appState().deliveryNotesPageProvider.set(3);
    ASSERT_TRUE(spinUntil([&] { return queryValue(gets().back(), "page") == "3"; }));
    // The empty reply has to be in place before the tap, because the tap itself starts the fetch.
    server.on("GET", "/delivery-notes", Reply::json(notesPage(Json::array(), 0)));
    // The chip at index 1 filters by "in_transit", in lower case, although the row above carried
    // "IN_TRANSIT".
    test::named<StatusChips>(tab, "statusChips")->tap(1);
    ASSERT_TRUE(spinUntil([&] { return queryValue(gets().back(), "status") == "in_transit"; }));
    EXPECT_EQ(queryValue(gets().back(), "page"), "1");
    // A recorded request says only that the server was asked. The list turns Empty once the answer
    // is handled, hence a second wait.
    ASSERT_TRUE(spinUntil([&] { return listState(tab)->state() == ListStateView::State::Empty; }));
    EXPECT_EQ(listState(tab)->message(), QStringLiteral("No delivery notes yet."));
    // Tapping the chip that is already chosen takes the filter off again.
    test::named<StatusChips>(tab, "statusChips")->tap(1);
    ASSERT_TRUE(spinUntil([&] { return !hasKey(gets().back(), "status"); }));
}

// Opens the dialog from the row already held and checks which lines an empty or absent value
// removes.
TEST_F(DeliveryNotesTabTest, TheDialogShowsAnEmptyShippingMethodAndTheInvoiceAndSendsNothing)
{
    // Two kinds of nothing are sent: "shipping_method" and "notes" are present but empty, while a
    // delivery address is not there at all.
    server.on("GET", "/delivery-notes",
              Reply::json(notesPage(Json::array({noteJson(4, "returned",
                                                           {{"shipping_method", ""},
                                                            {"notes", ""},
                                                            {"invoice", saleJson(1044, "COMPLETED")}})}),
                                    1)));
    open();
    // Taken after the list has loaded, so a request by the dialog would be the only thing to raise
    // it.
    const std::size_t before = server.requests().size();
    tab->viewNote(tab->shown()[0]);
    // viewNote returns while the dialog is open, so it can be found straight away, without the
    // timer that the delete test uses.
    auto* dialog = window.findChild<DocDetailDialog*>(QStringLiteral("deliveryNoteDetailDialog"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->panel()->width(), 700);
    EXPECT_EQ(dialog->maxBodyHeight(), 560);
    // Collects the text of each label in the dialog; the checks then ask what is there, not in
    // which order.
    QStringList texts;
    for (QLabel* l : dialog->findChildren<QLabel*>())
        texts << l->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("Delivery Note #4")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Customer")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Invoice")));
    EXPECT_TRUE(texts.contains(QStringLiteral("#1044")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Shipping Method")));
    // The empty shipping method keeps its label above, whereas the absent address and the empty
    // notes lose theirs.
    EXPECT_FALSE(texts.contains(QStringLiteral("Delivery Address")));
    EXPECT_FALSE(texts.contains(QStringLiteral("Notes")));
    auto* totals = dialog->findChild<TotalsBlock*>(QStringLiteral("deliveryNoteTotals"));
    ASSERT_NE(totals, nullptr);
    // The note carries four amounts, but tax and discount are 0 and the block holds two rows.
    EXPECT_EQ(totals->rows().size(), 2u);
    dialog->reject();
    // Lets the event loop run for a moment, so that a request queued by opening or closing the
    // dialog would reach the server before the count is compared.
    QTest::qWait(50);
    EXPECT_EQ(server.requests().size(), before);
}

// Edits two notes in turn: the first save is accepted and closes the panel, the second is refused
// and leaves it open.
TEST_F(DeliveryNotesTabTest, EditBodiesAreSentAsReceived)
{
    // Note 7 has texts but no date. Note 8 has only a date, 22:00Z on 1 June, which is 01:00 on 2
    // June in Nairobi, so the held day and the local day differ.
    server.on("GET", "/delivery-notes",
              Reply::json(notesPage(Json::array({noteJson(7, "returned", {{"shipping_method", "Van"}, {"notes", "Gate"}}),
                                                 noteJson(8, "pending", {{"delivery_date", "2026-06-01T22:00:00Z"}})}),
                                    2)));
    server.on("PUT", "/delivery-notes/dn_7", Reply::json(Json::object()));
    // The 409 carries a message, which the panel is expected to show word for word.
    server.on("PUT", "/delivery-notes/dn_8", Reply::json(Json{{"message", "Note is locked"}}, 409));
    open();
    // The list shows the local day; the panel the day as held.
    EXPECT_EQ(table(tab)->cellText(1, 2), QStringLiteral("2 Jun 2026"));

    // A status outside the four is its own entry and goes back unchanged; an emptied field is
    // left out, and without a date neither the date nor any amount is sent.
    tab->startEdit(tab->shown()[0]);
    EXPECT_EQ(test::named<EditPanel>(tab, "deliveryNoteEditPanel")->heading(), QStringLiteral("Edit Delivery Note #7"));
    EXPECT_EQ(test::named<EditPanel>(tab, "deliveryNoteEditPanel")->note(), QStringLiteral("Items cannot be changed after creation."));
    // Four known statuses plus "returned", which is listed under its raw text.
    EXPECT_EQ(test::named<QComboBox>(tab, "deliveryNoteEditStatus")->count(), 5);
    EXPECT_EQ(test::named<QComboBox>(tab, "deliveryNoteEditStatus")->currentText(), QStringLiteral("returned"));
    EXPECT_EQ(test::named<DateField>(tab, "deliveryNoteEditDate")->text(), QStringLiteral("Pick a date"));
    EXPECT_EQ(test::named<QLineEdit>(tab, "deliveryNoteEditShipping")->text(), QStringLiteral("Van"));
    // Only the shipping method is emptied. The untouched notes show that one field is dropped by
    // itself: "Gate" is still in the body below.
    test::named<QLineEdit>(tab, "deliveryNoteEditShipping")->clear();
    save();
    // The body is compared as text, so the order of the keys and an unexpected extra key both
    // count.
    EXPECT_EQ(requests("PUT").back().body, R"({"status":"returned","notes":"Gate"})");
    ASSERT_TRUE(spinUntil([&] { return !test::named<EditPanel>(tab, "deliveryNoteEditPanel")->isVisible(); }));
    // Closed silently.
    EXPECT_FALSE(test::named<SuccessBanner>(tab, "deliveryNotesSuccess")->isVisible());

    tab->startEdit(tab->shown()[1]);
    // "pending" is one of the four, so no fifth entry is added, and it appears under its label
    // "Pending".
    EXPECT_EQ(test::named<QComboBox>(tab, "deliveryNoteEditStatus")->count(), 4);
    EXPECT_EQ(test::named<QComboBox>(tab, "deliveryNoteEditStatus")->currentText(), QStringLiteral("Pending"));
    // The panel reads 1 Jun where the list reads 2 Jun. Were the local day put here, saving
    // without touching the date would move the delivery by a day.
    EXPECT_EQ(test::named<DateField>(tab, "deliveryNoteEditDate")->text(), QStringLiteral("1 Jun 2026"));
    test::named<QComboBox>(tab, "deliveryNoteEditStatus")->setCurrentIndex(1);
    save();
    // The date goes back as a plain day, "2026-06-01", without its time. Note 8 has no shipping
    // method and no notes, so neither key is sent.
    EXPECT_EQ(requests("PUT").back().body, R"({"status":"in_transit","delivery_date":"2026-06-01"})");
    EXPECT_EQ(test::named<EditPanel>(tab, "deliveryNoteEditPanel")->error(), QStringLiteral("Note is locked"));
    EXPECT_TRUE(test::named<EditPanel>(tab, "deliveryNoteEditPanel")->isVisible());
    // The refused choice is still selected, so the user can press save again without choosing it
    // anew.
    EXPECT_EQ(test::named<QComboBox>(tab, "deliveryNoteEditStatus")->currentData().toString(), QStringLiteral("in_transit"));
}

// Lets the answer to a cancelled panel's save arrive while a second panel is open on the same
// note.
TEST_F(DeliveryNotesTabTest, ASlowSaveLeavesTheNewerPanelAlone)
{
    server.on("GET", "/delivery-notes", Reply::json(notesPage(Json::array({noteJson(7, "pending")}), 1)));
    // The answer is held back for 300 ms so that the calls below, up to the typed text, run while
    // the PUT is still under way.
    server.on("PUT", "/delivery-notes/dn_7", Reply::json(Json::object()).after(std::chrono::milliseconds(300)));
    open();
    tab->startEdit(tab->shown()[0]);
    // Called directly, since save() would wait for the answer and leave nothing to overlap.
    tab->submitEdit();
    tab->submitEdit(); // a second press while the first runs sends nothing
    // Closes the panel but does not take back the PUT, whose answer still refreshes the list.
    tab->cancelEdit();
    // The same note is opened again, so its id alone cannot tell the new panel from the one that
    // sent the save.
    tab->startEdit(tab->shown()[0]);
    // The typed text is the probe: a late answer that closed or refilled the panel would lose it.
    test::named<QPlainTextEdit>(tab, "deliveryNoteEditNotes")->setPlainText(QStringLiteral("kept"));
    // The next list fetch marks the moment the slow save has been handled. Checked earlier, the
    // panel would be untouched simply because nothing had come back yet.
    const std::size_t before = gets().size();
    ASSERT_TRUE(spinUntil([&] { return gets().size() > before; })); // the list was refreshed
    EXPECT_EQ(requests("PUT").size(), 1u);
    EXPECT_TRUE(test::named<EditPanel>(tab, "deliveryNoteEditPanel")->isVisible());
    EXPECT_EQ(test::named<QPlainTextEdit>(tab, "deliveryNoteEditNotes")->toPlainText(), QStringLiteral("kept"));
    EXPECT_FALSE(test::named<EditPanel>(tab, "deliveryNoteEditPanel")->saveSlot()->isBusy());
    EXPECT_FALSE(test::named<SuccessBanner>(tab, "deliveryNotesSuccess")->isVisible());
}

// Answers the question with yes and waits for both the DELETE and the fetch that follows it.
TEST_F(DeliveryNotesTabTest, DeleteAsksWithTheNumberThenRefetches)
{
    server.on("GET", "/delivery-notes", Reply::json(notesPage(Json::array({noteJson(7, "pending")}), 1)));
    server.on("DELETE", "/delivery-notes/dn_7", Reply::json(Json::object()));
    open();
    QString title;
    // Armed before the question opens, so it is answered from the event loop whether or not
    // confirmDelete waits for the answer. An assertion that fails inside leaves only the lambda.
    QTimer::singleShot(50, [&] {
        auto* d = window.findChild<ConfirmDeleteDialog*>();
        ASSERT_NE(d, nullptr);
        // The texts are joined into one string, so the checks below do not depend on which label
        // holds which sentence.
        for (QLabel* l : d->findChildren<QLabel*>())
            title += l->text();
        d->accept();
    });
    const std::size_t before = gets().size();
    tab->confirmDelete(tab->shown()[0]);
    // Exactly one DELETE must have gone out, and the list must have been asked for again since the
    // question was opened.
    ASSERT_TRUE(spinUntil([&] { return requests("DELETE").size() == 1u && gets().size() > before; }));
    EXPECT_TRUE(title.contains(QStringLiteral("Delete Delivery Note #7")));
    EXPECT_TRUE(title.contains(QStringLiteral("This delivery note will be permanently removed. This cannot be undone.")));
}

} // namespace orv::test

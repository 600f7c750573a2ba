// The quotation list, dialog, edit and delete at the loopback server: the chips and the "status"
// query, the page count cap, the dialog sending nothing, the edit bodies as received with a
// status outside the five, a slow save outliving its panel, the delete question, and the success
// banner going with its quotation or when another edit opens.
#include "screens/sales/quotations_tab.h"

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
#include "widgets/pager.h"
#include "widgets/status_chips.h"
#include "widgets/totals_block.h"
#include "support/find_named.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

namespace orv::test {
namespace {

// The list's parts, found by the names the list kit gives them.
QLabel* countLabel(QObject* tab) { return named<QLabel>(tab, QStringLiteral("quotationsCount")); }
ListStateView* listState(QObject* tab) { return named<ListStateView>(tab, QStringLiteral("quotationsState")); }
// Used to read the number of pages, which the pager takes from the count in the reply and not from
// the rows listed.
Pager* pager(QObject* tab) { return named<Pager>(tab, QStringLiteral("quotationsPager")); }

using sales::QuotationsTab;

// The id is built from the number, so quotation 7 is "quo_7" and the PUT and DELETE paths in the
// tests follow from it. Keys in extra overwrite or add to the defaults. Tax and discount are zero
// and there are no notes or validity date, which the dialog and edit tests depend on.
Json quotationJson(int number, const char* status, Json extra = Json::object())
{
    Json q{{"id", "quo_" + std::to_string(number)},
           {"quotation_number", number},
           {"subtotal", 200.0},
           {"tax", 0.0},
           {"discount", 0.0},
           {"total", 200.0},
           {"status", status},
           {"created_at", "2026-03-04T10:00:00Z"},
           {"items", Json::array({Json{{"product_name", "Milk"}, {"quantity", 2}, {"unit_price", 100.0},
                                       {"discount", 0.0}, {"total", 200.0}}})}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        q[it.key()] = it.value();
    return q;
}

// The count is given apart from the rows, so a test can claim millions of quotations while listing
// one. The reply says page 1 whatever page was asked for, so tests check paging in the recorded
// requests.
Json quotationsPage(Json quotations, std::int64_t count, std::int64_t per = 20)
{
    return Json{{"quotations", std::move(quotations)}, {"pagination", {{"count", count}, {"page", 1}, {"per", per}}}};
}

class QuotationsTabTest : public SalesTabTest {
protected:
    // The filter and the page live in the app state and not in the tab. They are reset before a
    // tab opens, so that its first request carries no status and asks for page 1.
    void SetUp() override
    {
        SalesTabTest::SetUp();
        appState().quotationsStatusFilterProvider.set(std::nullopt);
        appState().quotationsPageProvider.set(1);
    }
    // Replies for the list must be registered before this call, because it waits for the first
    // load to end. An error also ends that wait, so a test that needs rows should look at them
    // itself.
    QuotationsTab& open()
    {
        tab = new QuotationsTab(&window);
        tab->resize(window.size());
        tab->show();
        EXPECT_TRUE(spinUntil([&] { return listState(tab)->state() != ListStateView::State::Loading; }));
        return *tab;
    }
    // Copies the matching requests in the order the server recorded them, so back() is the latest
    // one. Call it again after each step, since an earlier copy does not grow.
    std::vector<RecordedRequest> requests(const char* method) const
    {
        std::vector<RecordedRequest> out;
        for (const auto& r : server.requests())
            if (r.method == method)
                out.push_back(r);
        return out;
    }
    // The path must match exactly, so requests for a single quotation are not counted as list
    // loads.
    std::vector<RecordedRequest> gets() const
    {
        std::vector<RecordedRequest> out;
        for (const auto& r : requests("GET"))
            if (r.path == "/quotations")
                out.push_back(r);
        return out;
    }
    // Tells a missing key from one sent with an empty value, which comparing the value alone might
    // not do.
    static bool hasKey(const RecordedRequest& r, const std::string& key)
    {
        for (const auto& [k, v] : r.queryItems)
            if (k == key)
                return true;
        return false;
    }

    // Owned by the window through the Qt parent, so the tests do not delete it. It is null until
    // open() has run.
    QuotationsTab* tab = nullptr;
};

} // namespace

TEST_F(QuotationsTabTest, ChipsFilterAndGoToPageOneAndStatusIsSentOnlyWithAFilter)
{
    // One reply serves every query, so the rows do not change with the filter. What the chips do
    // is read from the requests.
    server.on("GET", "/quotations", Reply::json(quotationsPage(Json::array({quotationJson(1, "draft")}), 1)));
    open();
    EXPECT_EQ(countLabel(tab)->text(), QStringLiteral("1 quotation(s)"));
    ASSERT_FALSE(gets().empty());
    EXPECT_FALSE(hasKey(gets().back(), "status"));
    EXPECT_EQ(queryValue(gets().back(), "per"), "20");

    // Starts from page 3, so the return to page 1 after the tap is a real change and not just the
    // page the tab began with.
    appState().quotationsPageProvider.set(3);
    ASSERT_TRUE(spinUntil([&] { return queryValue(gets().back(), "page") == "3"; }));
    test::named<StatusChips>(tab, "statusChips")->tap(1);
    ASSERT_TRUE(spinUntil([&] { return queryValue(gets().back(), "status") == "sent"; }));
    EXPECT_EQ(queryValue(gets().back(), "page"), "1");
    // A second tap on the chosen chip lifts the filter. The key must then leave the query, and the
    // state must be unset rather than hold an empty text.
    test::named<StatusChips>(tab, "statusChips")->tap(1);
    ASSERT_TRUE(spinUntil([&] { return !hasKey(gets().back(), "status"); }));
    EXPECT_EQ(appState().quotationsStatusFilterProvider.get(), std::nullopt);
}

TEST_F(QuotationsTabTest, AHugeCountShowsAtMost9999Pages)
{
    server.on("GET", "/quotations",
              Reply::json(quotationsPage(Json::array({quotationJson(1, "draft")}), 10'000'000, 20)));
    open();
    // 10,000,000 quotations at 20 a page would be 500,000 pages, so the cap decides the result.
    EXPECT_EQ(pager(tab)->pages(), 9999);
}

TEST_F(QuotationsTabTest, TheDialogShowsTheQuotationAsListedAndSendsNothing)
{
    server.on("GET", "/quotations", Reply::json(quotationsPage(Json::array({quotationJson(4, "Accepted")}), 1)));
    open();
    // Taken after the list has loaded, so any later growth can only come from the dialog.
    const std::size_t before = server.requests().size();
    tab->viewQuotation(tab->shown()[0]);
    auto* dialog = window.findChild<DocDetailDialog*>(QStringLiteral("quotationDetailDialog"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->panel()->width(), 640);
    auto* totals = dialog->findChild<TotalsBlock*>(QStringLiteral("quotationTotals"));
    ASSERT_NE(totals, nullptr);
    // Zero tax and zero discount get no row, which leaves Subtotal and Total. In the item table
    // the discount column stays, so its zero shows as a dash instead.
    EXPECT_EQ(totals->rows().size(), 2u);
    EXPECT_FALSE(totals->valueOf(QStringLiteral("Tax")));
    auto* items = dialog->findChild<DocTable*>(QStringLiteral("quotationItems"));
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(items->cellText(0, 3), QStringLiteral("\u2014"));
    dialog->reject();
    // Gives a request started by opening or closing the dialog time to reach the server before the
    // counts are compared.
    QTest::qWait(50);
    EXPECT_EQ(server.requests().size(), before);
}

TEST_F(QuotationsTabTest, EditBodiesAreSentAsReceived)
{
    server.on("GET", "/quotations",
              Reply::json(quotationsPage(Json::array({quotationJson(7, "cancelled", {{"notes", "Call"}}),
                                                      quotationJson(8, "sent", {{"valid_until", "2026-06-01T22:00:00Z"}})}),
                                         2)));
    server.on("PUT", "/quotations/quo_7", Reply::json(Json::object()));
    server.on("PUT", "/quotations/quo_8", Reply::json(Json{{"message", "Quotation is locked"}}, 409));
    open();

    // A status outside the five is its own entry and goes back unchanged; emptied notes are left out.
    tab->startEdit(tab->shown()[0]);
    EXPECT_EQ(test::named<EditPanel>(tab, "quotationEditPanel")->heading(), QStringLiteral("Edit Quotation #7"));
    // The five known statuses plus "cancelled". Without its own entry the box would have to show
    // another status, and saving would change the quotation unasked.
    EXPECT_EQ(test::named<QComboBox>(tab, "quotationEditStatus")->count(), 6);
    EXPECT_EQ(test::named<QComboBox>(tab, "quotationEditStatus")->currentText(), QStringLiteral("cancelled"));
    EXPECT_EQ(test::named<DateField>(tab, "quotationEditValidUntil")->text(), QStringLiteral("Pick a date"));
    // Replaces the received "Call" with blanks. The body then has no notes key at all, so this
    // save does not send the notes as empty.
    test::named<QPlainTextEdit>(tab, "quotationEditNotes")->setPlainText(QStringLiteral("   "));
    // Presses the real button here, while the second edit calls submitEdit directly, so both ways
    // into a save are covered.
    QTest::mouseClick(test::named<EditPanel>(tab, "quotationEditPanel")->saveSlot()->button(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return !test::named<EditPanel>(tab, "quotationEditPanel")->isVisible(); }));
    ASSERT_EQ(requests("PUT").size(), 1u);
    EXPECT_EQ(requests("PUT")[0].body, R"({"status":"cancelled"})");
    EXPECT_EQ(test::named<SuccessBanner>(tab, "quotationsSuccess")->text(), QStringLiteral("Quotation updated."));

    // The day shows as received and is sent unchanged; a refusal stays in the panel.
    tab->startEdit(tab->shown()[1]);
    // "sent" is one of the five, so no extra entry is added.
    EXPECT_EQ(test::named<QComboBox>(tab, "quotationEditStatus")->count(), 5);
    // The time received is 22:00 UTC on 1 June. Field and body both keep that UTC day, even where
    // the local date is already 2 June.
    EXPECT_EQ(test::named<DateField>(tab, "quotationEditValidUntil")->text(), QStringLiteral("1 Jun 2026"));
    tab->submitEdit();
    // The 409 leaves the panel open with the server's message in it. The save button must be free
    // again too, or the user could not try once more.
    ASSERT_TRUE(spinUntil([&] { return !test::named<EditPanel>(tab, "quotationEditPanel")->error().isEmpty(); }));
    EXPECT_EQ(test::named<EditPanel>(tab, "quotationEditPanel")->error(), QStringLiteral("Quotation is locked"));
    EXPECT_EQ(requests("PUT").back().body, R"({"status":"sent","valid_until":"2026-06-01"})");
    EXPECT_FALSE(test::named<EditPanel>(tab, "quotationEditPanel")->saveSlot()->isBusy());
}

TEST_F(QuotationsTabTest, ASlowSaveStillReportsAfterItsPanelIsGone)
{
    server.on("GET", "/quotations", Reply::json(quotationsPage(Json::array({quotationJson(7, "draft")}), 1)));
    // The delay of 300 ms leaves room to close the first panel and open a second one while the
    // save is still under way.
    server.on("PUT", "/quotations/quo_7", Reply::json(Json::object()).after(std::chrono::milliseconds(300)));
    open();
    tab->startEdit(tab->shown()[0]);
    // The order matters: the save starts, its panel closes, and a new panel opens for the same
    // quotation before the reply comes. The late reply must show the banner, yet not close the new
    // panel, reset its notes or mark its button busy. As both panels are for quotation 7, the id
    // alone cannot tell them apart.
    tab->submitEdit();
    tab->cancelEdit();
    tab->startEdit(tab->shown()[0]);
    test::named<QPlainTextEdit>(tab, "quotationEditNotes")->setPlainText(QStringLiteral("kept"));
    ASSERT_TRUE(spinUntil([&] { return test::named<SuccessBanner>(tab, "quotationsSuccess")->isVisible(); }));
    // The newer panel is left as it was.
    EXPECT_TRUE(test::named<EditPanel>(tab, "quotationEditPanel")->isVisible());
    EXPECT_EQ(test::named<QPlainTextEdit>(tab, "quotationEditNotes")->toPlainText(), QStringLiteral("kept"));
    EXPECT_FALSE(test::named<EditPanel>(tab, "quotationEditPanel")->saveSlot()->isBusy());
}

TEST_F(QuotationsTabTest, TheUpdatedBannerGoesWithItsQuotationOrWhenAnotherEditOpens)
{
    server.on("GET", "/quotations",
              Reply::json(quotationsPage(Json::array({quotationJson(7, "draft"), quotationJson(8, "sent")}), 2)));
    server.onPrefix("PUT", "/quotations/", Reply::json(Json::object()));
    server.onPrefix("DELETE", "/quotations/", Reply::json(Json::object()));
    open();
    // Copies, because each save and delete loads the list again and the tests go on using both
    // quotations afterwards.
    const ApiQuotation q7 = tab->shown()[0];
    const ApiQuotation q8 = tab->shown()[1];
    // Waits for the panel to close and for a further list request, so that a reload from this save
    // is not mistaken for one caused by the next step. A failed ASSERT in here leaves only the
    // lambda, not the test.
    const auto saveEdit = [&](const ApiQuotation& q) {
        const std::size_t listed = gets().size();
        tab->startEdit(q);
        tab->submitEdit();
        ASSERT_TRUE(spinUntil([&] { return !test::named<EditPanel>(tab, "quotationEditPanel")->isVisible() && gets().size() > listed; }));
        ASSERT_TRUE(test::named<SuccessBanner>(tab, "quotationsSuccess")->isVisible());
        ASSERT_EQ(test::named<SuccessBanner>(tab, "quotationsSuccess")->text(), QStringLiteral("Quotation updated."));
    };
    const auto remove = [&](const ApiQuotation& q) { deleteThrough(tab, q, "/quotations/", "/quotations"); };

    saveEdit(q7);
    tab->startEdit(q8);
    EXPECT_FALSE(test::named<SuccessBanner>(tab, "quotationsSuccess")->isVisible()); // it spoke of the edit before
    tab->cancelEdit();

    // Saved again because opening the edit of quotation 8 took the first banner away.
    saveEdit(q7);
    // The server goes on listing both quotations after a delete, so the banner cannot depend on
    // which rows remain. It has to remember which quotation it spoke of: deleting 8 leaves it,
    // deleting 7 removes it.
    remove(q8);
    EXPECT_TRUE(test::named<SuccessBanner>(tab, "quotationsSuccess")->isVisible()); // another quotation went
    remove(q7);
    EXPECT_FALSE(test::named<SuccessBanner>(tab, "quotationsSuccess")->isVisible());
    EXPECT_EQ(requests("DELETE").back().path, "/quotations/quo_7");
}

TEST_F(QuotationsTabTest, DeleteAsksWithTheNumberThenRefetches)
{
    server.on("GET", "/quotations", Reply::json(quotationsPage(Json::array({quotationJson(7, "draft")}), 1)));
    server.on("DELETE", "/quotations/quo_7", Reply::json(Json::object()));
    open();
    QString title;
    // Set up before confirmDelete, so the answer comes even if that call does not return until the
    // dialog closes. The texts of all labels are joined, so the check does not depend on which
    // label holds the question.
    QTimer::singleShot(50, [&] {
        auto* d = window.findChild<ConfirmDeleteDialog*>();
        ASSERT_NE(d, nullptr);
        for (QLabel* l : d->findChildren<QLabel*>())
            title += l->text();
        d->accept();
    });
    // Counted before the delete, so that the wait below proves a new list request and not the one
    // from opening the tab.
    const std::size_t before = gets().size();
    tab->confirmDelete(tab->shown()[0]);
    ASSERT_TRUE(spinUntil([&] { return requests("DELETE").size() == 1u && gets().size() > before; }));
    EXPECT_TRUE(title.contains(QStringLiteral("Delete Quotation #7")));
}

} // namespace orv::test

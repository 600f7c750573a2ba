// The products tab against the loopback service: the search, the pager, the body states, the
// delete flow and the form slot.
#include "screens/inventory/products_tab.h"

#include "inventory_fixture.h"
#include "screens/inventory/product_form.h"
#include "support/find_named.h"
#include "widgets/confirm_delete_dialog.h"
#include "widgets/debounced_search_field.h"
#include "widgets/doc_table.h"
#include "widgets/list_state_view.h"
#include "widgets/pager.h"
#include "widgets/primary_button.h"
#include "widgets/search_strip.h"
#include "widgets/secondary_button.h"
#include "widgets/tap_button.h"
#include "widgets/text_button.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QPointer>
#include <QTest>

namespace orv::test {
namespace {

using inventory::ProductFormPanel;
using inventory::ProductsTab;

// The parts the tests reach, found by their object names.
TextButton* cancelButton(inventory::ProductFormPanel* w)
{
    return named<TextButton>(w, QStringLiteral("productFormCancel"));
}

// The list's parts, found by the names the list kit gives them.
ListStateView* body(QObject* tab) { return named<ListStateView>(tab, QStringLiteral("productsState")); }
Pager* pager(QObject* tab) { return named<Pager>(tab, QStringLiteral("productsPager")); }
SearchStrip* strip(QObject* tab) { return named<SearchStrip>(tab, QStringLiteral("productsStrip")); }
DocTable* table(QObject* tab) { return named<DocTable>(tab, QStringLiteral("productsTable")); }

// Each test starts from the inherited loopback server and catalogue of 21 products. What follows
// adds the waits the tests share, since list replies, timers and dialogs all arrive through the
// event loop and not by the time a call returns.
class ProductsTabTest : public InventoryTest {
protected:
    // Returns once the body has left Loading, so the first list request has been recorded and
    // answered and a test may compare states and rows at once. EXPECT is used because a gtest
    // ASSERT cannot stand in a function that returns a value.
    ProductsTab* openTab()
    {
        auto* tab = showInWindow(new ProductsTab);
        EXPECT_TRUE(spinUntil([&] { return body(tab)->state() != ListStateView::State::Loading; }));
        return tab;
    }

    // Waits for the state rather than sampling it, and returns false if it does not come in time.
    // Callers wrap it in ASSERT_TRUE so that later checks do not run against the wrong state.
    static bool hasState(ProductsTab* tab, ListStateView::State state)
    {
        return spinUntil([&] { return body(tab)->state() == state; });
    }

    // Counts DELETE requests on whatever path since the last clearRequests, so a request sent to
    // the wrong address is counted too.
    int deletes() const
    {
        int n = 0;
        for (const auto& r : server.requests())
            n += r.method == "DELETE";
        return n;
    }

    // Confirms (or cancels) the delete question once it is open.
    void answerDelete(bool yes)
    {
        // The dialog may not be open yet when this is called, hence the wait before it is fetched.
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_TRUE(spinUntil([&] { return openDialog<ConfirmDeleteDialog>() != nullptr; }));
        auto* d = openDialog<ConfirmDeleteDialog>();
        if (yes)
            d->deleteButton()->click();
        else
            d->cancelButton()->click();
    }
};

// With 21 products at 20 a page there are two pages: 20 rows on the first and one on the second.
// The single row is what later tests wait for as the sign that page 2 has arrived.
TEST_F(ProductsTabTest, ShowsAFullPageWithCountAndPager)
{
    ProductsTab* tab = openTab();
    ASSERT_EQ(body(tab)->state(), ListStateView::State::Content);
    EXPECT_EQ(table(tab)->rowCount(), 20);
    EXPECT_EQ(strip(tab)->count(), std::optional<QString>(QStringLiteral("21 products")));
    EXPECT_TRUE(pager(tab)->isShown());
    EXPECT_EQ(pager(tab)->text(), QStringLiteral("Page 1 of 2"));
    EXPECT_EQ(table(tab)->cellText(0, 0), QStringLiteral("Product 1"));
    EXPECT_EQ(table(tab)->cellText(0, 1), QStringLiteral("SKU-1"));
    EXPECT_EQ(table(tab)->cellText(0, 3), QStringLiteral("16% VAT"));
    EXPECT_EQ(table(tab)->cellText(0, 4), QStringLiteral("Ksh 101.00"));
    // The whole list of queries is compared, so a second fetch while opening would fail here as
    // well as a wrong one.
    EXPECT_EQ(productQueries(), (std::vector<std::string>{"page=1&page_size=20"}));
    test::named<TapButton>(pager(tab), "pagerNext")->click();
    // The row count changes only when the reply is shown, so the pager text and the last query are
    // read after page 2 has really loaded.
    ASSERT_TRUE(spinUntil([&] { return table(tab)->rowCount() == 1; }));
    EXPECT_EQ(pager(tab)->text(), QStringLiteral("Page 2 of 2"));
    EXPECT_EQ(productQueries().back(), "page=2&page_size=20");
}

TEST_F(ProductsTabTest, PagerFollowsTheReply)
{
    // The size and total are put into the reply, and the pager must follow them whatever the tab
    // asked for. A size of 0 or -1 gives no page count, so the pager stays hidden even with 500
    // items. A size of 20 with 20 items is one page and needs no pager; 21 items make two.
    const struct {
        long long size;
        long long total;
        bool shown;
        const char* text;
    } cases[] = {
        {0, 500, false, ""}, {-1, 500, false, ""}, {20, 20, false, ""}, {20, 21, true, "Page 1 of 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.total);
        pageSize = c.size;
        totalOverride = c.total;
        // The tab of the previous case is destroyed here and the pointer cleared, so that each
        // case opens a new tab whose first reply carries the new size and total. Deleting a null
        // pointer does nothing.
        delete shown;
        shown = nullptr;
        settle(); // the last page's query goes with its tab
        ProductsTab* tab = openTab();
        ASSERT_EQ(body(tab)->state(), ListStateView::State::Content);
        EXPECT_EQ(pager(tab)->isShown(), c.shown);
        EXPECT_EQ(pager(tab)->text().toStdString(), c.text);
    }
}

// Both ends are checked: Previous cannot be tapped on page 1, and Next cannot be tapped on page 2
// of 2.
TEST_F(ProductsTabTest, OnTheLastPageTheRightButtonIsInert)
{
    ProductsTab* tab = openTab();
    EXPECT_FALSE(test::named<TapButton>(pager(tab), "pagerPrevious")->isTappable());
    tab->setPage(2);
    ASSERT_TRUE(spinUntil([&] { return table(tab)->rowCount() == 1; }));
    EXPECT_FALSE(test::named<TapButton>(pager(tab), "pagerNext")->isTappable());
    EXPECT_TRUE(test::named<TapButton>(pager(tab), "pagerPrevious")->isTappable());
    // Opening the tab and turning the page have already sent queries, so the check is against this
    // count and not against zero.
    const auto before = productQueries().size();
    // Real mouse events are sent instead of calling click(), so the button's own handling of a
    // press is what has to ignore it.
    QTest::mouseClick(test::named<TapButton>(pager(tab), "pagerNext"), Qt::LeftButton);
    // Something that must not happen cannot be waited for, so the test allows a fixed time in
    // which a wrong request would show up.
    spinFor(std::chrono::milliseconds(100));
    EXPECT_EQ(tab->page(), 2);
    EXPECT_EQ(productQueries().size(), before);
}

TEST_F(ProductsTabTest, ATypingBurstSendsOneSearchOnPageOne)
{
    ProductsTab* tab = openTab();
    // Starts on page 2 so that the test can see the search go back to page 1. With a narrower
    // result, staying on page 2 could ask for a page that does not exist.
    tab->setPage(2);
    ASSERT_TRUE(spinUntil([&] { return table(tab)->rowCount() == 1; }));
    server.clearRequests();
    DebouncedSearchField* field = strip(tab)->field();
    QTest::keyClicks(field, QStringLiteral("ab"));
    // This pause is shorter than the search delay, so typing "c" has to start the delay again. If
    // it did not, a query for "ab" would be recorded before the one for "abc".
    spinFor(std::chrono::milliseconds(150));
    QTest::keyClicks(field, QStringLiteral("c"));
    ASSERT_TRUE(spinUntil([&] { return !productQueries().empty(); }));
    // The first query ends the wait above; this extra time lets a second one arrive, which would
    // break the comparison with exactly one entry.
    spinFor(std::chrono::milliseconds(500));
    EXPECT_EQ(productQueries(), (std::vector<std::string>{"page=1&page_size=20&search=abc"}));
    EXPECT_EQ(tab->page(), 1);
    EXPECT_EQ(tab->appliedSearch(), QStringLiteral("abc"));
    ASSERT_TRUE(hasState(tab, ListStateView::State::Empty));
    EXPECT_EQ(body(tab)->message(), QStringLiteral("No products match \"abc\""));
    // The clear action is there while the field holds text, even though the search found nothing.
    EXPECT_TRUE(test::named<QAction>(strip(tab), "stripClear")->isVisible());
    EXPECT_EQ(strip(tab)->count(), std::optional<QString>(QStringLiteral("0 products")));
}

TEST_F(ProductsTabTest, BlanksAreSentAsTypedAndQuotedWhenNothingMatches)
{
    ProductsTab* tab = openTab();
    server.clearRequests();
    // Two blanks count as a search term. They are not trimmed to an empty search, so the query
    // carries them and the message quotes both.
    QTest::keyClicks(strip(tab)->field(), QStringLiteral("  "));
    ASSERT_TRUE(spinUntil([&] { return !productQueries().empty(); }));
    EXPECT_EQ(productQueries(), (std::vector<std::string>{"page=1&page_size=20&search=++"})); // form-encoded blanks
    ASSERT_TRUE(hasState(tab, ListStateView::State::Empty));
    EXPECT_EQ(body(tab)->message(), QStringLiteral("No products match \"  \""));
}

TEST_F(ProductsTabTest, ClearActsAtOnceAndCancelsAPendingSearch)
{
    ProductsTab* tab = openTab();
    QTest::keyClicks(strip(tab)->field(), QStringLiteral("Product 2"));
    // Waits for the typed term to be applied after its delay, so that the next keystroke starts a
    // fresh pending search on top of an applied one.
    ASSERT_TRUE(spinUntil([&] { return tab->appliedSearch() == QStringLiteral("Product 2"); }));
    ASSERT_TRUE(hasState(tab, ListStateView::State::Content));
    // Leaves a search for "Product 21" waiting on the timer. Clearing has to drop this pending
    // search as well as the applied "Product 2".
    QTest::keyClicks(strip(tab)->field(), QStringLiteral("1"));
    // Emptied after the keystroke and before the clear, so the loop below sees only requests sent
    // from the clear onwards.
    server.clearRequests();
    test::named<QAction>(strip(tab), "stripClear")->trigger();
    // At once: no wait for the timer.
    EXPECT_EQ(tab->appliedSearch(), QString());
    EXPECT_EQ(strip(tab)->field()->text(), QString());
    EXPECT_FALSE(test::named<QAction>(strip(tab), "stripClear")->isVisible());
    // Long enough for the pending search to have fired had it not been cancelled. The loop after
    // it also passes if nothing at all was sent; it only rules out queries that carry a search.
    spinFor(std::chrono::milliseconds(500));
    for (const auto& q : productQueries())
        EXPECT_EQ(q.find("search"), std::string::npos) << q;
    EXPECT_EQ(tab->appliedSearch(), QString());
}

TEST_F(ProductsTabTest, ATimerDueAfterTheTabIsGoneSendsNothing)
{
    ProductsTab* tab = openTab();
    QTest::keyClicks(strip(tab)->field(), QStringLiteral("milk"));
    server.clearRequests();
    // The tab is destroyed while its search is still waiting, so the delay runs out with no tab
    // left to send for.
    delete tab;
    // The fixture still points at the deleted tab, so the pointer is cleared before anything can
    // use it again.
    shown = nullptr;
    spinFor(std::chrono::milliseconds(500));
    EXPECT_TRUE(productQueries().empty());
}

TEST_F(ProductsTabTest, BodyStates)
{
    // The 200 ms delay keeps the reply away long enough for the Loading state to be checked right
    // after the tab is shown.
    server.on("GET", "/products", Reply::json(Json{{"message", "Database offline"}}, 500).after(std::chrono::milliseconds(200)));
    // openTab() is not used because it waits until Loading is over, and Loading is the first state
    // checked here.
    auto* tab = showInWindow(new ProductsTab);
    EXPECT_EQ(body(tab)->state(), ListStateView::State::Loading);
    // No count is known yet, which is different from a count of zero: the strip has no text at all
    // until a reply succeeds, and none after an error either.
    EXPECT_EQ(strip(tab)->count(), std::nullopt);
    ASSERT_TRUE(hasState(tab, ListStateView::State::Error));
    EXPECT_EQ(body(tab)->message(), QStringLiteral("Database offline"));
    EXPECT_EQ(strip(tab)->count(), std::nullopt);
    // Retry fetches again.
    catalogue = Json::array();
    // From here on the reply is built from the emptied catalogue. Without a search the empty
    // message invites the user to add a product instead of saying that nothing matches.
    server.on("GET", "/products", [this](const RecordedRequest& r) { return productsPage(r); });
    body(tab)->retryButton()->click();
    ASSERT_TRUE(hasState(tab, ListStateView::State::Empty));
    EXPECT_EQ(body(tab)->message(), QStringLiteral("No products yet. Add your first product."));
    EXPECT_EQ(strip(tab)->count(), std::optional<QString>(QStringLiteral("0 products")));
}

TEST_F(ProductsTabTest, DeleteCancelDismissAndALateYesSendNothing)
{
    ProductsTab* tab = openTab();
    // The service would accept this delete, so a request sent by mistake would go through and be
    // counted at the end.
    server.on("DELETE", "/products/p1", Reply::json(Json::object()));
    tab->deleteProduct(ApiProduct::fromJson(catalogue[0]));
    ASSERT_TRUE(spinUntil([&] { return openDialog<ConfirmDeleteDialog>() != nullptr; }));
    QStringList texts;
    for (auto* label : openDialog<ConfirmDeleteDialog>()->findChildren<QLabel*>())
        texts << label->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("Delete Product"))) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains(QStringLiteral("Delete \"Product 1\"? This cannot be undone.")))
        << texts.join('|').toStdString();
    answerDelete(false);
    // Runs the event loop between two questions, so the next wait looks for the new dialog and not
    // for the one that is closing.
    settle();
    tab->deleteProduct(ApiProduct::fromJson(catalogue[0]));
    ASSERT_TRUE(spinUntil([&] { return openDialog<ConfirmDeleteDialog>() != nullptr; }));
    openDialog<ConfirmDeleteDialog>()->reject(); // a click outside
    settle();
    // Asked, then the tab goes away before the answer.
    tab->deleteProduct(ApiProduct::fromJson(catalogue[0]));
    ASSERT_TRUE(spinUntil([&] { return openDialog<ConfirmDeleteDialog>() != nullptr; }));
    // The dialog is kept in hand before the tab is hidden, so the late yes is given to the very
    // question that was asked.
    QPointer<ConfirmDeleteDialog> late = openDialog<ConfirmDeleteDialog>();
    tab->hide();
    late->deleteButton()->click();
    spinFor(std::chrono::milliseconds(200));
    // Requests are not cleared anywhere in this test, so this one count covers the cancel, the
    // dismissal and the late yes.
    EXPECT_EQ(deletes(), 0);
}

TEST_F(ProductsTabTest, DeleteOutcomes)
{
    // The flag refetched decides two checks: whether the list is asked for again and whether the
    // bar is a confirmation or an error. A refusal shows the service's own message, and a reply
    // without a readable body falls back to a text with the status, as in "Delete failed (500)".
    const struct {
        const char* name;
        std::function<void(TestServer&)> script;
        const char* message;
        bool refetched;
    } cases[] = {
        {"success", [](TestServer& s) { s.on("DELETE", "/products/p1", Reply::json(Json::object())); }, "Product deleted", true},
        {"refused",
         [](TestServer& s) { s.on("DELETE", "/products/p1", Reply::json(Json{{"message", "Product has sales"}}, 409)); },
         "Product has sales", false},
        {"unreadable refusal", [](TestServer& s) { s.on("DELETE", "/products/p1", Reply::empty(500)); }, "Delete failed (500)",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProductsTab* tab = openTab();
        c.script(server);
        // Drops the query that opened the tab; otherwise a success would seem to refetch when it
        // had not, and a refusal would seem to refetch as well.
        server.clearRequests();
        tab->deleteProduct(ApiProduct::fromJson(catalogue[0]));
        answerDelete(true);
        ASSERT_TRUE(spinUntil([&] { return !message().isEmpty(); }));
        EXPECT_EQ(message().toStdString(), c.message);
        EXPECT_EQ(MessageBar::current(&window)->kind(), c.refetched ? MessageKind::Confirm : MessageKind::Error);
        // The refetch travels over the loopback; a slow machine may take a while to send it.
        if (c.refetched)
            EXPECT_TRUE(spinUntil([&] { return !productQueries().empty(); }));
        else {
            spinFor(std::chrono::milliseconds(200));
            EXPECT_TRUE(productQueries().empty());
        }
        // The next case waits for a message that is not empty. A bar left over from this case
        // would end that wait at once with the old text.
        delete MessageBar::current(&window);
        delete shown;
        shown = nullptr;
        settle();
    }
}

TEST_F(ProductsTabTest, ARefusedConnectionDeletesNothingAndSaysSo)
{
    // The list is loaded while the service can still be reached, so the delete is the only call
    // that meets the dead address.
    ProductsTab* tab = openTab();
    // Nothing listens on the address any more.
    ApiConfig::setBaseUrlForTesting(QStringLiteral("http://127.0.0.1:9/api/v1"));
    tab->deleteProduct(ApiProduct::fromJson(catalogue[0]));
    answerDelete(true);
    ASSERT_TRUE(spinUntil([&] { return !message().isEmpty(); }));
    // Only the start is compared, because the rest comes from the network layer and depends on the
    // platform.
    EXPECT_TRUE(message().startsWith(QStringLiteral("Failed to delete: "))) << message().toStdString();
    EXPECT_EQ(MessageBar::current(&window)->kind(), MessageKind::Error);
    // The address is set through a static call and not on the tab, so it is put back for whatever
    // runs next.
    ApiConfig::setBaseUrlForTesting(server.baseUrl());
}

TEST_F(ProductsTabTest, AnIdHoldingASlashStaysOneSegment)
{
    ProductsTab* tab = openTab();
    // The route matches by prefix, so the delete is answered however the id is written in the
    // path, and the check below decides whether it was written correctly.
    server.onPrefix("DELETE", "/products/", Reply::json(Json::object()));
    ApiProduct odd = ApiProduct::fromJson(catalogue[0]);
    odd.id = QStringLiteral("a/b");
    tab->deleteProduct(odd);
    answerDelete(true);
    ASSERT_TRUE(spinUntil([&] { return deletes() == 1; }));
    for (const auto& r : server.requests()) {
        if (r.method == "DELETE") {
            // The slash must be percent-encoded: a plain one would give /products/a/b, which names
            // a different path with one segment more.
            EXPECT_EQ(r.path, "/products/a%2Fb");
        }
    }
}

TEST_F(ProductsTabTest, DeletingTheOnlyRowOfTheLastPageStepsBack)
{
    ProductsTab* tab = openTab();
    tab->setPage(2);
    ASSERT_TRUE(spinUntil([&] { return table(tab)->rowCount() == 1; }));
    // The product really leaves the catalogue, so the refetch sees 20 items. Page 2 is then past
    // the end and the tab has to go back to page 1, where one full page needs no pager. The lock
    // guards the catalogue, which the list handler reads too.
    server.on("DELETE", "/products/p21", [this](const RecordedRequest&) {
        std::lock_guard lock(mutex);
        catalogue.erase(catalogue.end() - 1);
        return Reply::json(Json::object());
    });
    // Page 2 shows a single product, so the front one is p21, the id the route above answers for.
    tab->deleteProduct(tab->shownProducts().front());
    answerDelete(true);
    ASSERT_TRUE(spinUntil([&] { return tab->page() == 1 && table(tab)->rowCount() == 20; }));
    EXPECT_EQ(body(tab)->state(), ListStateView::State::Content);
    EXPECT_FALSE(pager(tab)->isShown());
    EXPECT_EQ(strip(tab)->count(), std::optional<QString>(QStringLiteral("20 products")));
}

TEST_F(ProductsTabTest, TheFormReplacesTheListAndGivesItBackOnTheSamePageAndSearch)
{
    ProductsTab* tab = openTab();
    // The search is applied before the page is set, because a new search starts on page 1. All 21
    // names contain "Product", so page 2 still holds one row.
    tab->applySearch(QStringLiteral("Product"));
    tab->setPage(2);
    ASSERT_TRUE(spinUntil([&] { return table(tab)->rowCount() == 1; }));
    tab->openForm(ApiProduct::fromJson(catalogue[20]));
    ASSERT_TRUE(tab->isFormOpen());
    auto* slot = qobject_cast<ProductFormPanel*>(tab->form());
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->heading(), QStringLiteral("Edit Product"));
    EXPECT_FALSE(strip(tab)->isVisible());
    // The list's query is let go while the form is open: an invalidation fetches nothing.
    server.clearRequests();
    appState().productsFamily.invalidateAll();
    spinFor(std::chrono::milliseconds(100));
    EXPECT_TRUE(productQueries().empty());
    cancelButton(slot)->click();
    settle();
    EXPECT_FALSE(tab->isFormOpen());
    EXPECT_EQ(tab->page(), 2);
    EXPECT_EQ(tab->appliedSearch(), QStringLiteral("Product"));
    // Once the form is closed the list takes up its query again and fetches, since its data was
    // invalidated in the meantime. The query must carry the same page and search as before.
    ASSERT_TRUE(spinUntil([&] { return !productQueries().empty(); }));
    EXPECT_EQ(productQueries().back(), "page=2&page_size=20&search=Product");
    // Opened without a product, the same form takes the heading for a new one.
    strip(tab)->addButton()->click();
    ASSERT_TRUE(tab->isFormOpen());
    EXPECT_EQ(qobject_cast<ProductFormPanel*>(tab->form())->heading(), QStringLiteral("Add New Product"));
}

} // namespace
} // namespace orv::test

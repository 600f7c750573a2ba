// The online orders tab against the loopback service: what each filter, search and page sends,
// the empty texts, the chips and the retry.
#include "customers_fixture.h"

#include "screens/customers/customer_orders_tab.h"
#include "screens/customers/customers_screen.h"
#include "screens/customers/order_rules.h"
#include "support/find_named.h"
#include "widgets/debounced_search_field.h"
#include "widgets/doc_table.h"
#include "widgets/list_state_view.h"
#include "widgets/pager.h"
#include "widgets/tap_button.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>

#include <chrono>

using namespace std::chrono_literals;

namespace orv::test {
namespace {

using customers::CustomerOrdersTab;
using customers::CustomersScreen;

// The parts the tests reach, found by their object names.
TapButton* clearButton(customers::CustomerOrdersTab* w)
{
    return named<TapButton>(w, QStringLiteral("ordersSearchClear"));
}
DebouncedSearchField* searchField(customers::CustomerOrdersTab* w)
{
    return named<DebouncedSearchField>(w, QStringLiteral("ordersSearch"));
}
QComboBox* statusFilter(customers::CustomerOrdersTab* w)
{
    return named<QComboBox>(w, QStringLiteral("ordersStatusFilter"));
}

// The list's parts, found by the names the list kit gives them.
QLabel* ordersCount(QObject* tab) { return named<QLabel>(tab, QStringLiteral("ordersCount")); }
ListStateView* ordersState(QObject* tab) { return named<ListStateView>(tab, QStringLiteral("ordersState")); }
DocTable* ordersTable(QObject* tab) { return named<DocTable>(tab, QStringLiteral("ordersTable")); }
Pager* ordersPager(QObject* tab) { return named<Pager>(tab, QStringLiteral("ordersPager")); }

// The day is n % 9 + 1, from 1 to 9, so the fixed 0 in front gives a valid two-digit day: order 8
// falls on the 09th and order 9 on the 01st.
Json orderJson(int n, const char* status)
{
    return Json{{"id", "ord_" + std::to_string(n)},
                {"customer", {{"name", "Buyer " + std::to_string(n)}}},
                {"invoice_number", "INV-" + std::to_string(1000 + n)},
                {"total_amount", 250.0 * n},
                {"status", status},
                {"created_at", "2025-06-0" + std::to_string(n % 9 + 1) + "T10:00:00Z"}};
}

// Puts an orders endpoint on top of the customers fixture. Tests change the list or the handler
// and drive the tab through its filter, search field and pager, waiting on the tab's key as well
// as on the list state.
class CustomerOrdersTest : public CustomersTest {
protected:
    void SetUp() override
    {
        CustomersTest::SetUp();
        // Indexed by i % 4, so order 1 is shipped, 2 pending_payment, 3 ON_HOLD and 4 pending. Of
        // the 45 orders 12 are shipped (1, 5 and so on up to 45) and the other three statuses have
        // 11 each.
        const char* statuses[] = {"pending", "shipped", "pending_payment", "ON_HOLD"};
        for (int i = 1; i <= 45; ++i)
            orders.push_back(orderJson(i, statuses[i % 4]));
        // Reads the list anew on each request, so a test may change it while the tab is open. It
        // filters by status only: the search is recorded but has no effect on the rows, and
        // page_size is ignored in favour of 20.
        server.on("GET", "/org-orders", [this](const RecordedRequest& r) {
            const std::string status = param(r, "status");
            Json found = Json::array();
            for (const auto& o : orders)
                if (status.empty() || o["status"] == status)
                    found.push_back(o);
            // std::stoll throws on an empty text, so a request must carry a page here, while the
            // customers handler falls back to page 1.
            const long long page = std::stoll(param(r, "page"));
            Json rows = Json::array();
            // With 45 matches page 3 runs from index 40 to 44 and gives 5 rows; a page past the
            // end gives none, while the count still reports what matched.
            for (long long i = (page - 1) * 20; i < (long long)found.size() && i < page * 20; ++i)
                rows.push_back(found[std::size_t(i)]);
            return Reply::json(
                Json{{"orders", rows}, {"pagination", {{"count", found.size()}, {"page", page}, {"per", 20}}}});
        });
    }
    CustomerOrdersTab* openTab()
    {
        tab = place(new CustomerOrdersTab);
        EXPECT_TRUE(spinUntil([&] { return ordersState(tab)->state() != ListStateView::State::Loading; }));
        return tab;
    }
    // QComboBox emits activated only for a user's choice, so after setting the index the signal is
    // sent by hand.
    void choose(int index)
    {
        statusFilter(tab)->setCurrentIndex(index);
        emit statusFilter(tab)->activated(index);
    }
    // The state alone may still be that of the previous page, so the key's page is checked with
    // it. When a change leaves the page number as it was, wait for the search or status in the key
    // first, or this can pass too early.
    bool settledOn(int page)
    {
        return spinUntil([&] {
            return tab->key().page == page && ordersState(tab)->state() != ListStateView::State::Loading;
        });
    }

    Json orders = Json::array();
    QPointer<CustomerOrdersTab> tab;
};

TEST_F(CustomerOrdersTest, FirstPageOfTwentyWithCountAndChips)
{
    openTab();
    const auto gets = requests("GET", "/org-orders");
    ASSERT_EQ(gets.size(), 1u);
    EXPECT_EQ(gets[0].queryItems, (std::vector<std::pair<std::string, std::string>>{{"page", "1"}, {"page_size", "20"}}));
    EXPECT_EQ(ordersCount(tab)->text(), QStringLiteral("45 orders"));
    EXPECT_EQ(ordersTable(tab)->rowCount(), 20);
    EXPECT_EQ(ordersTable(tab)->cellText(0, 0), QStringLiteral("Buyer 1"));
    // Row 0 is order 1 and row 2 is order 3. ON_HOLD checks a status whose label is its own text
    // with the underscore turned into a blank.
    EXPECT_EQ(ordersTable(tab)->cell(0, 3).look->label, QStringLiteral("Shipped"));
    EXPECT_EQ(ordersTable(tab)->cell(2, 3).look->label, QStringLiteral("ON HOLD"));
    EXPECT_EQ(ordersPager(tab)->text(), QStringLiteral("Page 1 of 3"));
}

TEST_F(CustomerOrdersTest, EachStatusChoiceReturnsToPageOneAndAllSendsNoStatus)
{
    openTab();
    emit ordersPager(tab)->pageRequested(2);
    ASSERT_TRUE(settledOn(2));
    choose(5); // "Shipped"
    ASSERT_TRUE(settledOn(1));
    auto gets = requests("GET", "/org-orders");
    EXPECT_EQ(param(gets.back(), "status"), "shipped");
    EXPECT_EQ(param(gets.back(), "page"), "1");
    EXPECT_EQ(ordersTable(tab)->rowCount(), 12);

    emit ordersPager(tab)->pageRequested(1); // same key: nothing new
    choose(0); // "All"
    // The Shipped list was on page 1 too, so settledOn(1) could pass at once; the status tells the
    // two apart.
    ASSERT_TRUE(spinUntil([&] { return tab->key().status.isEmpty(); }));
    ASSERT_TRUE(settledOn(1));
    gets = requests("GET", "/org-orders");
    EXPECT_FALSE(hasParam(gets.back(), "status"));
    EXPECT_EQ(ordersTable(tab)->rowCount(), 20);
}

TEST_F(CustomerOrdersTest, TheSearchGoesUntrimmedAndTheClearCancelsAPendingOne)
{
    openTab();
    emit ordersPager(tab)->pageRequested(3);
    ASSERT_TRUE(settledOn(3));
    QTest::keyClicks(searchField(tab), QStringLiteral(" Buyer "));
    ASSERT_TRUE(spinUntil([&] { return tab->key().search == QStringLiteral(" Buyer "); }));
    ASSERT_TRUE(settledOn(1));
    EXPECT_EQ(param(requests("GET", "/org-orders").back(), "search"), " Buyer ");
    EXPECT_TRUE(clearButton(tab)->isVisible());

    QTest::keyClicks(searchField(tab), QStringLiteral("9"));
    ASSERT_TRUE(searchField(tab)->isPending());
    const int before = count("GET", "/org-orders");
    QTest::mouseClick(clearButton(tab), Qt::LeftButton);
    EXPECT_FALSE(searchField(tab)->isPending());
    EXPECT_TRUE(searchField(tab)->text().isEmpty());
    EXPECT_TRUE(tab->key().search.isEmpty());
    // Typing 9 started a delayed search; if the clear left its timer running, the request could
    // show up during this wait.
    spinFor(500ms);
    const auto gets = requests("GET", "/org-orders");
    ASSERT_EQ(int(gets.size()), before + 1) << "the cleared search, and nothing after it";
    EXPECT_FALSE(hasParam(gets.back(), "search"));
    EXPECT_FALSE(clearButton(tab)->isVisible());
}

TEST_F(CustomerOrdersTest, APageEmptiedMeanwhileStepsBackToTheLastPage)
{
    openTab();
    emit ordersPager(tab)->pageRequested(3);
    ASSERT_TRUE(settledOn(3));
    // Page 3 no longer exists once 15 orders remain. The refetch of page 3 gets no rows but a
    // count of 15, and at 20 to a page the last page is then 1.
    orders.erase(orders.begin() + 15, orders.end()); // one page left
    server.clearRequests();
    appState().orgOrdersFamily.invalidateAll();
    ASSERT_TRUE(settledOn(1));
    const auto gets = requests("GET", "/org-orders");
    ASSERT_EQ(gets.size(), 2u);
    EXPECT_EQ(param(gets[0], "page"), "3");
    EXPECT_EQ(param(gets[1], "page"), "1");
    EXPECT_EQ(ordersState(tab)->state(), ListStateView::State::Content);
    EXPECT_EQ(ordersTable(tab)->rowCount(), 15);
    EXPECT_FALSE(ordersPager(tab)->isShown());
}

TEST_F(CustomerOrdersTest, PageSearchAndStatusStartAfreshWhenTheSectionComesBack)
{
    appState().customersSectionProvider.set(QStringLiteral("orders"));
    auto* screen = place(new CustomersScreen);
    tab = qobject_cast<CustomerOrdersTab*>(screen->currentTab());
    ASSERT_NE(tab, nullptr);
    ASSERT_TRUE(settledOn(1));
    choose(2);
    QTest::keyClicks(searchField(tab), QStringLiteral("Buyer"));
    ASSERT_TRUE(spinUntil([&] { return tab->key().search == QStringLiteral("Buyer"); }));
    appState().customersSectionProvider.set(QStringLiteral("customers"));
    // There is no wait between the two changes: the tab must start afresh even when the section
    // comes straight back.
    appState().customersSectionProvider.set(QStringLiteral("orders"));
    settle();
    // The tab is asked for again because the one held so far belongs to the section that was left.
    tab = qobject_cast<CustomerOrdersTab*>(screen->currentTab());
    ASSERT_NE(tab, nullptr);
    EXPECT_EQ(tab->key(), PageSearchStatus{});
    EXPECT_TRUE(searchField(tab)->text().isEmpty());
    EXPECT_EQ(statusFilter(tab)->currentIndex(), 0);
}

TEST_F(CustomerOrdersTest, EmptyTextsFollowTheFilters)
{
    orders = Json::array();
    openTab();
    EXPECT_EQ(ordersState(tab)->message(), QStringLiteral("No orders yet."));
    // The list is empty before and after this choice, so only the applied filter can change the
    // text.
    choose(1);
    ASSERT_TRUE(spinUntil([&] { return tab->key().status == QStringLiteral("pending"); }));
    ASSERT_TRUE(settledOn(1));
    EXPECT_EQ(ordersState(tab)->message(), QStringLiteral("No orders match the current filter."));
}

TEST_F(CustomerOrdersTest, AFailureShowsItsTextAndRetryFetchesAgain)
{
    server.on("GET", "/org-orders", Reply::json(Json{{"message", "Orders are down"}}, 503));
    openTab();
    EXPECT_EQ(ordersState(tab)->state(), ListStateView::State::Error);
    EXPECT_EQ(ordersState(tab)->message(), QStringLiteral("Orders are down"));
    EXPECT_TRUE(ordersCount(tab)->text().isEmpty());
    const int before = count("GET", "/org-orders");
    // The handler still answers 503, so the test counts the new request and does not wait for
    // rows.
    emit ordersState(tab)->retryRequested();
    ASSERT_TRUE(spinUntil([&] { return count("GET", "/org-orders") == before + 1; }));
}

// At both window sizes the chips keep their whole label; ORVANTA_SHOTS_DIR keeps a picture of each.
TEST_F(CustomerOrdersTest, ChipsFitAtBothWindowSizes)
{
    openTab();
    for (const QSize size : {QSize(1280, 720), QSize(900, 600)}) {
        window.resize(size);
        // The window has no layout to resize the tab, which would otherwise keep the size place()
        // gave it.
        tab->setGeometry(window.rect());
        settle();
        // The pill is painted inside the cell's padding, so every label must fit what is left.
        const int inner = ordersTable(tab)->view()->columnWidth(3) - 2 * DocTable::kCellPadX;
        for (const auto& choice : customers::orderStatusChoices()) {
            // A choice with an empty value names no status, so it has no chip to measure.
            if (choice.value.isEmpty())
                continue;
            EXPECT_LE(TintedPill::sizeFor(customers::orderStatusLook(choice.value)).width(), inner)
                << choice.label.toStdString() << " at " << size.width();
        }
        saveShot(window.grab().toImage(), QStringLiteral("orders_%1x%2").arg(size.width()).arg(size.height()));
    }
}

} // namespace
} // namespace orv::test

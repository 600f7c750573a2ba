// The invoice list at the loopback server: the search delay, the page-only status filter, the
// failure and "Retry", the step back from an empty page, and the search in force.
#include "screens/sales/invoices_tab.h"

#include "sales_fixture.h"
#include "widgets/debounced_search_field.h"
#include "widgets/doc_table.h"
#include "widgets/list_state_view.h"
#include "widgets/pager.h"
#include "widgets/text_button.h"
#include "support/find_named.h"

#include <QComboBox>
#include <QLabel>
#include <QTest>

namespace orv::test {
namespace {

// The list's parts, found by the names the list kit gives them.
QLabel* invoicesCount(QObject* tab) { return named<QLabel>(tab, QStringLiteral("invoicesCount")); }
ListStateView* invoicesState(QObject* tab) { return named<ListStateView>(tab, QStringLiteral("invoicesState")); }
DocTable* invoicesTable(QObject* tab) { return named<DocTable>(tab, QStringLiteral("invoicesTable")); }
Pager* invoicesPager(QObject* tab) { return named<Pager>(tab, QStringLiteral("invoicesPager")); }

using sales::InvoicesTab;

// Holds one tab at a time. Waiting for the list is left to each test, because some look at the tab
// before its first answer.
class InvoicesTabTest : public SalesTabTest {
protected:
    InvoicesTab& open()
    {
        tab = new InvoicesTab(&window);
        tab->resize(window.size());
        tab->show();
        return *tab;
    }
    // True once the list has left Loading, so an error or an empty page also counts as settled.
    bool listSettled() const { return invoicesState(tab)->state() != ListStateView::State::Loading; }
    // Chooses by the visible label, as a user would. findText gives -1 for an unknown label and
    // the box would then have nothing selected, so the texts must match exactly.
    void choose(const QString& label)
    {
        test::named<QComboBox>(tab, "invoicesStatusFilter")->setCurrentIndex(test::named<QComboBox>(tab, "invoicesStatusFilter")->findText(label));
    }

    InvoicesTab* tab = nullptr;
};

// Twenty sales numbered 1000 to 1019 repeat the five statuses four times: eight completed and four
// each of "CANCELED", "PENDING" and "CANCELLED". None is refunded. The total of 45 makes three
// pages of 20.
Json mixedPage()
{
    Json sales = Json::array();
    const char* statuses[] = {"COMPLETED", "CANCELED", "PENDING", "CANCELLED", "COMPLETED"};
    for (int i = 0; i < 20; ++i)
        sales.push_back(saleJson(1000 + i, statuses[i % 5]));
    return salesPage(sales, 45);
}

} // namespace

// Types "otieno" in two halves, with pauses too short to set off a search for the first half.
TEST_F(InvoicesTabTest, ATypingBurstGivesOneSearchFromPageOne)
{
    server.on("GET", "/sales", Reply::json(mixedPage()));
    // Starting on page 2 makes the "page=1" in the query below a real reset.
    appState().salesPageProvider.set(2);
    open();
    ASSERT_TRUE(spinUntil([&] { return listSettled(); }));
    // Drops the fetch made on opening, so that what is counted from here on comes from the typing.
    server.clearRequests();

    QTest::keyClicks(test::named<DebouncedSearchField>(tab, "invoicesSearch"), QStringLiteral("oti"));
    // Lets timers run between the halves without the search delay running out; the check after the
    // second pause confirms that nothing was sent.
    spinFor(std::chrono::milliseconds(150));
    QTest::keyClicks(test::named<DebouncedSearchField>(tab, "invoicesSearch"), QStringLiteral("eno"));
    spinFor(std::chrono::milliseconds(150));
    EXPECT_TRUE(listRequests().empty());
    ASSERT_TRUE(spinUntil([&] { return !listRequests().empty(); }));
    // Stays for a whole further delay, so that a second search, for instance one left over from
    // "oti", would be caught by the count.
    spinFor(std::chrono::milliseconds(InvoicesTab::kSearchDelayMs + 100));
    const auto requests = listRequests();
    ASSERT_EQ(requests.size(), 1u);
    // Comparing the whole query also fixes the page size and the order of the parameters.
    EXPECT_EQ(requests[0].query, "page=1&page_size=20&search=otieno");
    EXPECT_EQ(appState().salesSearchProvider.get(), QStringLiteral("otieno"));
}

// The filter works on the twenty rows already fetched, while the count and the pager keep speaking
// for all 45 sales.
TEST_F(InvoicesTabTest, TheStatusFilterHidesRowsOfThePageOnly)
{
    server.on("GET", "/sales", Reply::json(mixedPage()));
    open();
    ASSERT_TRUE(spinUntil([&] { return listSettled(); }));
    EXPECT_EQ(invoicesCount(tab)->text(), QStringLiteral("45 invoice(s)"));
    EXPECT_EQ(invoicesPager(tab)->text(), QStringLiteral("Page 1 of 3"));
    ASSERT_EQ(invoicesTable(tab)->rowCount(), 20);
    // "CANCELED" is red in the list, though the "Cancelled" filter does not take it.
    EXPECT_EQ(invoicesTable(tab)->cellText(1, 4), QStringLiteral("CANCELED"));
    EXPECT_EQ(invoicesTable(tab)->cell(1, 4).variant, BadgeVariant::red);
    EXPECT_EQ(invoicesTable(tab)->cellText(0, 1), QStringLiteral("#1000"));
    EXPECT_EQ(invoicesTable(tab)->cellText(0, 2), QStringLiteral("Walk-in Customer"));
    server.clearRequests();

    // Row indexes 3, 8, 13 and 18 hold "CANCELLED", hence four rows. They are checked without
    // waiting because the filter acts within the selection itself.
    choose(QStringLiteral("Cancelled"));
    ASSERT_EQ(invoicesTable(tab)->rowCount(), 4);
    for (int r = 0; r < 4; ++r)
        EXPECT_EQ(invoicesTable(tab)->cellText(r, 4), QStringLiteral("CANCELLED"));
    EXPECT_EQ(invoicesCount(tab)->text(), QStringLiteral("45 invoice(s)"));
    EXPECT_EQ(invoicesPager(tab)->text(), QStringLiteral("Page 1 of 3"));

    // No row on this page is refunded, so the list turns Empty although the server reports 45
    // sales. Emptiness here is that of the filtered rows, not of the total.
    choose(QStringLiteral("Refunded"));
    EXPECT_EQ(invoicesState(tab)->state(), ListStateView::State::Empty);
    EXPECT_EQ(invoicesState(tab)->message(), QStringLiteral("No invoices found."));
    EXPECT_EQ(invoicesCount(tab)->text(), QStringLiteral("45 invoice(s)"));
    spinFor(std::chrono::milliseconds(50));
    EXPECT_TRUE(listRequests().empty()); // filtering asks the server nothing
}

// The server's message is put behind the tab's own words, and the count line gives up its number.
TEST_F(InvoicesTabTest, AFailureShowsItsTextAndRetryFetchesAgain)
{
    server.on("GET", "/sales", Reply::json(Json{{"message", "Service unavailable"}}, 503));
    open();
    ASSERT_TRUE(spinUntil([&] { return listSettled(); }));
    EXPECT_EQ(invoicesState(tab)->state(), ListStateView::State::Error);
    EXPECT_EQ(invoicesState(tab)->message(), QStringLiteral("Failed to load invoices: Service unavailable"));
    EXPECT_EQ(invoicesCount(tab)->text(), QStringLiteral("Error loading"));

    // The good reply must replace the 503 before the click, since the click starts the fetch at
    // once.
    server.on("GET", "/sales", Reply::json(mixedPage()));
    QTest::mouseClick(invoicesState(tab)->retryButton(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return invoicesState(tab)->state() == ListStateView::State::Content; }));
    EXPECT_EQ(invoicesTable(tab)->rowCount(), 20);
    // One failed fetch and one from the button: nothing was retried without being asked.
    EXPECT_EQ(listRequests().size(), 2u);
}

// Opens the tab on a page that comes back empty and follows it to the page it lands on, once with
// sales elsewhere and once with none.
TEST_F(InvoicesTabTest, AnEmptyPagePastTheLastStepsBack)
{
    struct Case {
        int page;
        std::int64_t total;
        int landing;
    };
    // In the first case 820 sales at 20 a page make 41 pages, and page 4 is empty all the same.
    // The landing is 3, the page before, not one worked out from the total. In the second there
    // are no sales, and page 2 lands on 1.
    const Case cases[] = {{4, 41 * 20, 3}, {2, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        // The case is copied into the handler, which stays with the server and so must not depend
        // on the loop's variable.
        server.on("GET", "/sales", [c](const RecordedRequest& r) {
            const int page = std::stoi(queryValue(r, "page"));
            Json rows = Json::array();
            // Pages before the starting one hold a single sale; the starting page is empty. With a
            // total of 0 page 1 is empty too, and the stepping has to end there.
            if (page < c.page && c.total > 0)
                rows.push_back(saleJson(7, "COMPLETED"));
            return Reply::json(salesPage(rows, c.total));
        });
        // Cleared in each round, so the count of two requests belongs to this case alone.
        server.clearRequests();
        // Set before the tab is made, so that its very first fetch asks for the empty page.
        appState().salesPageProvider.set(c.page);
        open();
        // The page number changes before the landing page has been answered, so the list must have
        // settled as well.
        ASSERT_TRUE(spinUntil([&] { return appState().salesPageProvider.get() == c.landing && listSettled(); }));
        // Straight from the empty page to the landing one.
        const auto requests = listRequests();
        ASSERT_EQ(requests.size(), 2u);
        EXPECT_EQ(queryValue(requests[0], "page"), std::to_string(c.page));
        EXPECT_EQ(queryValue(requests[1], "page"), std::to_string(c.landing));
        if (c.total == 0) {
            EXPECT_EQ(invoicesState(tab)->message(), QStringLiteral("No invoices found."));
            EXPECT_FALSE(invoicesPager(tab)->isShown());
        } else {
            EXPECT_EQ(invoicesTable(tab)->rowCount(), 1);
            EXPECT_EQ(invoicesPager(tab)->text(), QStringLiteral("Page 3 of 41"));
        }
        // The old tab goes before the next round changes the page; two living tabs would both
        // fetch and spoil the count.
        delete tab;
        settle();
    }
}

// A search kept in the app state must fill the box without counting as typing.
TEST_F(InvoicesTabTest, TheSearchBoxStartsWithTheSearchInForce)
{
    server.on("GET", "/sales", Reply::json(mixedPage()));
    appState().salesSearchProvider.set(QStringLiteral("grace"));
    appState().salesPageProvider.set(2);
    open();
    // Read before the first answer has been waited for: the text is there as soon as the tab is
    // open.
    EXPECT_EQ(test::named<DebouncedSearchField>(tab, "invoicesSearch")->text(), QStringLiteral("grace"));
    // A pending search at this point would later fire for "grace" and send the list back to page
    // 1.
    EXPECT_FALSE(test::named<DebouncedSearchField>(tab, "invoicesSearch")->isPending());
    ASSERT_TRUE(spinUntil([&] { return listSettled(); }));
    // Outlasts the search delay, so that a search started by filling the box would have shown
    // itself in the page or in the request count.
    spinFor(std::chrono::milliseconds(InvoicesTab::kSearchDelayMs + 100));
    EXPECT_EQ(appState().salesPageProvider.get(), 2);
    const auto requests = listRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].query, "page=2&page_size=20&search=grace");
}

} // namespace orv::test

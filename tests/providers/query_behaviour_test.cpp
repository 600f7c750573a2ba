// How the cached queries behave as seen from the server: sharing, re-fetching, coalescing,
// newest-run-wins, sign-out re-runs, and the two cache fallbacks.
#include "provider_fixture.h"

#include "core/clock.h"
#include "core/formatting.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

using namespace orv;
using namespace orv::test;
using namespace std::chrono_literals;

namespace {

// Adds two things to the shared fixture: the clock is put back after each test, and the request
// log can be read for a single path.
class QueryBehaviourTest : public ProviderTest {
protected:
    // The clock comes first because the dashboard test installs a source that refers to a local
    // variable, which is gone by now. The base TearDown runs the event loop, and code running
    // there could still read the time.
    void TearDown() override
    {
        orv::clock::setSource(nullptr);
        ProviderTest::TearDown();
    }
    // Returns the raw query strings sent to exactly this path, in order of arrival, so requests to
    // other paths do not disturb a comparison.
    std::vector<std::string> queries(const std::string& path) const
    {
        std::vector<std::string> out;
        for (const auto& r : server.requests())
            if (r.path == path)
                out.push_back(r.query);
        return out;
    }
};

// The id marks which reply a model came from, which the test with two competing replies needs.
Json salesPage(const char* id) { return Json{{"sales", Json::array({{{"id", id}, {"sale_number", 1}}})}, {"total", 1}}; }

TEST_F(QueryBehaviourTest, EqualFamilyArgumentsShareOneRequestAndRefetchAfterInvalidateOrDispose)
{
    startSignedIn();
    server.on("GET", "/products", Reply::json({{"products", Json::array()}, {"total", 0}}));
    auto& app = appState();
    // The handles must be kept in variables, since a query is disposed once its last watcher has
    // gone.
    auto first = app.productsFamily(PageSearch{1, QStringLiteral("tea")}).subscribe([] {});
    auto second = app.productsFamily(PageSearch{1, QStringLiteral("tea")}).subscribe([] {});
    auto other = app.productsFamily(PageSearch{2, QStringLiteral("tea")}).subscribe([] {});
    // Asking again with equal arguments finds the queries already running, so this check adds no
    // requests of its own.
    ASSERT_TRUE(spinUntil([&] { return settled(app.productsFamily(PageSearch{1, QStringLiteral("tea")})) &&
                                        settled(app.productsFamily(PageSearch{2, QStringLiteral("tea")})); }));
    auto sent = queries("/products"); // concurrent requests arrive in any order
    std::sort(sent.begin(), sent.end());
    // Three watchers but two requests: both watchers of page 1 share one.
    EXPECT_EQ(sent, (std::vector<std::string>{"page=1&page_size=20&search=tea", "page=2&page_size=20&search=tea"}));

    server.clearRequests();
    app.productsFamily.invalidateAll();
    // Being settled would not be enough by itself, as the queries had settled before the
    // invalidation. The count of 2 shows that both live arguments were fetched again.
    ASSERT_TRUE(spinUntil([&] { return server.requestCount() == 2 && settled(app.productsFamily(PageSearch{2, QStringLiteral("tea")})); }));

    // Leaving every watcher disposes the queries; the next watcher fetches anew.
    server.clearRequests();
    first.reset();
    second.reset();
    other.reset();
    // Gives the queued disposal its turns before the same arguments are watched again. Otherwise
    // the old query could still be there and no new request would follow.
    settle();
    EXPECT_EQ(server.requestCount(), 0);
    auto again = app.productsFamily(PageSearch{1, QStringLiteral("tea")}).subscribe([] {});
    ASSERT_TRUE(spinUntil([&] { return server.requestCount() == 1; }));
}

// Between the two changes the holders stand at page 3 with the search INV, a combination nobody
// asked for. The query must wait for the end of the turn and send only page 1 with INV.
TEST_F(QueryBehaviourTest, PageResetAndSearchChangeInOneTurnSendOneRequest)
{
    startSignedIn();
    server.on("GET", "/sales", Reply::json(salesPage("s-1")));
    auto& app = appState();
    app.salesPageProvider.set(3);
    auto watch = app.salesListProvider.subscribe([] {});
    ASSERT_TRUE(spinUntil([&] { return settled(app.salesListProvider); }));
    server.clearRequests();

    app.salesSearchProvider.set(QStringLiteral("INV"));
    app.salesPageProvider.set(1);
    ASSERT_TRUE(spinUntil([&] { return settled(app.salesListProvider); }));
    // The list may settle before a surplus request is sent, so the test waits a little longer
    // before it reads the log.
    spinFor(100ms);
    EXPECT_EQ(queries("/sales"), (std::vector<std::string>{"page=1&page_size=20&search=INV"}));
}

TEST_F(QueryBehaviourTest, OutOfOrderRepliesLeaveTheNewest)
{
    startSignedIn();
    // Replies according to the page: page 1 is held back for 400 ms and page 2 goes out at once,
    // so the older request is answered last. The "&" in the search text keeps page=10 from
    // counting as page 1.
    server.on("GET", "/sales", [](const RecordedRequest& r) {
        const bool first = r.query.find("page=1&") == 0;
        return first ? Reply::json(salesPage("slow-page-1")).after(400ms) : Reply::json(salesPage("fast-page-2"));
    });
    auto& app = appState();
    auto watch = app.salesListProvider.subscribe([] {});
    // The first request must have reached the server before the page changes. Otherwise both runs
    // could merge into one and no replies would compete.
    ASSERT_TRUE(spinUntil([&] { return server.requestCount() == 1; }));
    app.salesPageProvider.set(2);
    ASSERT_TRUE(spinUntil([&] { return server.requestCount() == 2 && settled(app.salesListProvider); }));
    // Longer than the 400 ms delay, so the late reply has its chance to overwrite the newer value.
    spinFor(600ms); // the slow first reply arrives meanwhile
    ASSERT_TRUE(app.salesListProvider.get().hasValue());
    EXPECT_EQ(app.salesListProvider.get().value().sales.at(0).id, "fast-page-2");
}

TEST_F(QueryBehaviourTest, SignOutRerunsLiveQueriesOnceAndARepeatedOneNone)
{
    startSignedIn();
    server.on("GET", "/activities", Reply::json({{"activities", Json::array()}}));
    auto& app = appState();
    int routerRefreshes = 0;
    auto onRouter = app.routerRefresh.subscribe([&] { ++routerRefreshes; });
    auto watch = app.activitiesProvider.subscribe([] {});
    ASSERT_TRUE(spinUntil([&] { return settled(app.activitiesProvider); }));

    await(app.auth.logout());
    // One request from before the sign-out and one after it. The query is still watched, so it
    // runs again without a session.
    ASSERT_TRUE(spinUntil([&] { return server.requestCount() == 2 && settled(app.activitiesProvider); }));
    EXPECT_FALSE(server.lastRequest()->hasHeader("Authorization"));

    await(app.auth.logout());
    spinFor(200ms);
    EXPECT_EQ(server.requestCount(), 2);
    // The router hears of both sign-outs, although the second one changes no session and re-runs
    // no query.
    EXPECT_EQ(routerRefreshes, 2);
}

// The danger here is a circle: a 401 signs out, signing out re-runs the live queries, and these
// get a 401 again. It ends because a repeated sign-out does not re-run them.
TEST_F(QueryBehaviourTest, AnExpiredSessionSignsOutWithoutARequestLoop)
{
    startSignedIn();
    ApiClient::onUnauthorized = [] { appState().auth.logoutInBackground(); };
    // Answers GET on any path with 401, so the signed-out re-runs are refused as well.
    server.onPrefix("GET", "/", Reply::json({{"error_message", "Unauthorized"}}, 401));
    auto& app = appState();
    auto watchActivities = app.activitiesProvider.subscribe([] {});
    auto watchCustomers = app.allCustomersProvider.subscribe([] {});
    ASSERT_TRUE(spinUntil([&] { return !app.auth.isSignedIn(); }));
    spinFor(500ms);
    // One request each with the expired token, one each signed out; none after that.
    EXPECT_EQ(server.requestCount(), 4);
    EXPECT_FALSE(AuthStorage::current());
    EXPECT_TRUE(app.activitiesProvider.get().hasError());
}

// ---- Dashboard fallback -----------------------------------------------------------------

TEST_F(QueryBehaviourTest, DashboardFallsBackToAFreshCacheOnly)
{
    constexpr std::int64_t t0 = 1'700'000'000'000'000;
    std::int64_t now = t0;
    // Captures now by reference, so assigning to it below moves the time without installing a new
    // source.
    orv::clock::setSource([&] { return now; });
    startSignedIn();
    server.on("GET", "/dashboard-analytics", Reply::json({{"error_message", "Server down"}}, 503));
    struct Case {
        const char* name;
        bool cached;
        std::int64_t ageMinutes;
        std::optional<std::int64_t> unread; // nothing: the query fails with the server's message
    };
    // The limit is inclusive: at 1440 minutes the copy is still used, and one minute later the
    // server's error comes through.
    const std::vector<Case> cases = {
        {"fresh cache", true, 10, 4},
        {"cache at the limit", true, 1440, 4},
        {"stale cache", true, 1441, std::nullopt},
        {"no cache", false, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the last case would find the copy stored by the one before it.
        await(DbService::clearUserCaches());
        // Set back before caching, so the copy is stamped t0 and its age is exactly what the case
        // says.
        now = t0;
        if (c.cached)
            await(DbService::cacheAnalytics(Json{{"total_unread_messages", 4}}));
        // The clock counts in microseconds, 60'000'000 to the minute, so 1440 minutes move it on
        // by 86'400'000'000.
        now = t0 + c.ageMinutes * 60'000'000;
        // A new root makes the dashboard query run again. The cache lies in the database and
        // outlives the reset.
        AppState::resetForTesting();
        try {
            const auto figures = await(appState().dashboardProvider.future());
            ASSERT_TRUE(c.unread);
            EXPECT_EQ(figures.totalUnreadMessages, *c.unread);
        } catch (const ApiException& e) {
            EXPECT_FALSE(c.unread);
            EXPECT_EQ(e.message(), "Server down");
        }
    }
}

TEST_F(QueryBehaviourTest, DashboardCachesGoodRepliesAndAMalformedOneKeepsTheGoodCopy)
{
    startSignedIn();
    auto& app = appState();
    // Watching the count is enough to start the dashboard request it is derived from. Until a
    // reply comes it reads 0.
    auto watchCount = app.unreadMessagesCountProvider.subscribe([] {});
    EXPECT_EQ(app.unreadMessagesCountProvider.get(), 0);

    server.on("GET", "/dashboard-analytics", Reply::json({{"total_unread_messages", 9}, {"total_products", 3}}));
    ASSERT_TRUE(spinUntil([&] { return app.unreadMessagesCountProvider.get() == 9; }));
    auto cached = await(DbService::getCachedAnalytics(1440));
    ASSERT_TRUE(cached);
    // The copy is the server's own body, including the key order and total_products.
    EXPECT_EQ(dumpCompact(*cached), R"({"total_unread_messages":9,"total_products":3})");

    server.on("GET", "/dashboard-analytics", Reply::json({{"total_unread_messages", "lots"}}));
    app.dashboardProvider.invalidate();
    ASSERT_TRUE(spinUntil([&] { return server.requestCount() == 2 && settled(app.dashboardProvider); }));
    ASSERT_TRUE(app.dashboardProvider.get().hasValue());
    // The unreadable reply leads to the cached copy, as a failed request would. The checks below
    // show that it has not replaced that copy.
    EXPECT_EQ(app.dashboardProvider.get().value().totalUnreadMessages, 9);
    cached = await(DbService::getCachedAnalytics(1440));
    ASSERT_TRUE(cached);
    EXPECT_EQ((*cached)["total_unread_messages"], 9);
}

// ---- Sales fallback ---------------------------------------------------------------------

TEST_F(QueryBehaviourTest, SalesListCachesEverySaleItShows)
{
    startSignedIn();
    server.on("GET", "/sales",
              Reply::json({{"sales", Json::array({{{"id", "s-1"}, {"sale_number", 1}}, {{"sale_number", 2}}})}, {"total", 2}}));
    const auto list = await(appState().salesListProvider.future());
    EXPECT_EQ(list.sales.size(), 2u);
    const auto cached = await(DbService::getCachedSales());
    ASSERT_EQ(cached.size(), 1u); // the sale without an id is shown but not cached
    EXPECT_EQ(cached.at(0)["id"], "s-1");
}

// A sale sent without its time is cached without one: offline it comes back without a time, not
// with the moment it was first read.
TEST_F(QueryBehaviourTest, ASaleSentWithoutItsTimeIsCachedWithoutOne)
{
    startSignedIn();
    server.on("GET", "/sales",
              Reply::json({{"sales", Json::array({{{"id", "s-1"}, {"sale_number", 1}, {"created_at", "2026-03-01T09:00:00Z"}},
                                                  {{"id", "s-2"}, {"sale_number", 2}}})},
                           {"total", 2}}));
    (void)await(appState().salesListProvider.future());
    const auto cached = await(DbService::getCachedSales());
    ASSERT_EQ(cached.size(), 2u);
    for (const Json& sale : cached) {
        const bool sentWithTime = sale["id"] == "s-1";
        EXPECT_EQ(sale.contains("created_at"), sentWithTime) << sale.dump();
        // Checks both directions: s-1 reads back with its time, and s-2 is flagged as having none.
        EXPECT_EQ(ApiSale::fromJson(sale).createdAtMissing, !sentWithTime) << sale.dump();
    }
}

// The cache can stand in only for the first page of the unfiltered list. For page 2 or a search it
// would show the wrong sales, so the server's error must come through even though sales are
// cached.
TEST_F(QueryBehaviourTest, SalesListFallsBackOnTheFirstPageWithoutSearchOnly)
{
    startSignedIn();
    server.on("GET", "/sales", Reply::json({{"error_message", "Offline"}}, 502));
    struct Case {
        const char* name;
        int page;
        const char* search;
        bool cached;
        bool fallsBack;
    };
    const std::vector<Case> cases = {
        {"page 1 without search", 1, "", true, true},
        {"page 2", 2, "", true, false},
        {"with a search", 1, "INV", true, false},
        {"empty cache", 1, "", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        await(DbService::clearUserCaches());
        if (c.cached) {
            await(DbService::cacheSale(Json{{"id", "s-1"}, {"sale_number", 11}}));
            await(DbService::cacheSale(Json{{"id", "s-2"}, {"sale_number", 12}}));
            await(DbService::cacheSale(Json{{"id", "s-3"}, {"sale_number", 13}}));
        }
        AppState::resetForTesting();
        appState().salesPageProvider.set(c.page);
        appState().salesSearchProvider.set(QString::fromLatin1(c.search));
        try {
            const auto list = await(appState().salesListProvider.future());
            ASSERT_TRUE(c.fallsBack);
            EXPECT_EQ(list.sales.size(), 3u);
            EXPECT_EQ(list.total, 3);
            // The fallback presents the whole cache as one page, so total and page size both equal
            // the 3 cached sales and not the usual 20.
            EXPECT_EQ(list.pageSize, 3);
        } catch (const ApiException& e) {
            EXPECT_FALSE(c.fallsBack);
            EXPECT_EQ(e.message(), "Offline");
        }
    }
}

// A sale stamped at a moment the client cannot write back as UTC is cached with the stamp as it
// came, so the fallback still reads every cached sale.
TEST_F(QueryBehaviourTest, ASaleStampedOutsideTheHeldYearsDoesNotBreakTheFallback)
{
    startSignedIn();
    // In UTC the first stamp is half past midnight on the first day of year 10000, and the second
    // is 23:30 on the last day of year 0. Both fall outside the years 1 to 9999.
    const std::vector<std::string> stamps{"9999-12-31T23:30:00-01:00", "0001-01-01T00:30:00+01:00"};
    server.on("GET", "/sales",
              Reply::json({{"sales", Json::array({{{"id", "s-1"}, {"sale_number", 1}, {"created_at", stamps[0]}},
                                                  {{"id", "s-2"}, {"sale_number", 2}, {"created_at", stamps[1]}},
                                                  {{"id", "s-3"}, {"sale_number", 3}, {"created_at", "2026-03-01T09:00:00Z"}}})},
                           {"total", 3}}));
    (void)await(appState().salesListProvider.future());

    server.on("GET", "/sales", Reply::json({{"error_message", "Offline"}}, 502));
    // The online result would otherwise still be held by the old root, and the cache would not be
    // read at all.
    AppState::resetForTesting();
    const auto list = await(appState().salesListProvider.future());
    ASSERT_EQ(list.sales.size(), 3u);
    std::vector<std::string> shown;
    for (const ApiSale& sale : list.sales)
        shown.push_back(format::dateTime(sale.createdAt).toStdString());
    // Sorting makes the check independent of the order in which the cache returns the sales. The
    // 0001 stamp comes first and the 9999 stamp last, each displayed exactly as it was sent.
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown[0], stamps[1]);
    EXPECT_EQ(shown[2], stamps[0]);
}

} // namespace

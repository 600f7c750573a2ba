// A reply that lands after its session ended changes nothing: no cached figures or sales of the
// previous user, no sign-out of the next one.
#include "provider_fixture.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <chrono>
#include <string>

using namespace orv;
using namespace orv::test;
using namespace std::chrono_literals;

namespace {

// Both sign-ins of these tests use this body with the same user and organisation. Only the token
// differs, so it is the token that tells one session's requests from another's.
Json loginReply(const char* token)
{
    return Json{{"token", token},
                {"user", {{"id", "u-9"}, {"email", "juma@duka.co.ke"}, {"first_name", "Juma"}, {"last_name", "Kamau"}}},
                {"organization", {{"id", "org-9"}, {"name", "Juma Stores"}}}};
}

// A page holding one sale, with a total of 1 to match. The id names the session the sale belongs
// to.
Json salesPage(const char* id) { return Json{{"sales", Json::array({{{"id", id}, {"sale_number", 1}}})}, {"total", 1}}; }

// Compares the whole header value, so a request without a token, or with a longer one that starts
// the same way, does not count as sent by that session.
bool sentWith(const RecordedRequest& r, const char* token) { return r.header("Authorization") == std::string("Bearer ") + token; }

class SessionBoundaryTest : public ProviderTest {
protected:
    // True only when neither cache holds anything. When cached analytics are found, the && stops
    // there and the sales are not read, so a false result does not say which cache was filled.
    bool cachesEmpty()
    {
        return !await(DbService::getCachedAnalytics(1440)) && await(DbService::getCachedSales()).empty();
    }
    // Runs SQL on the cache file through a connection of its own, as another program could.
    void sideSql(const QString& sql)
    {
        {
            // The inner block ends the life of q and db before the connection is removed. Qt
            // requires that no query or database object still uses a connection when
            // removeDatabase is called on it.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("side"));
            db.setDatabaseName(DbService::databasePath());
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
        }
        // Frees the name "side" so that the next call can register it again; some tests call this
        // helper twice.
        QSqlDatabase::removeDatabase(QStringLiteral("side"));
    }
};

TEST_F(SessionBoundaryTest, RepliesHeldBackOverASignOutLeaveTheCachesEmpty)
{
    startSignedIn("tok-a");
    // Organisation A's replies are held back; any other session gets a failure, so its lists
    // could only come from the cache.
    server.on("GET", "/dashboard-analytics", [](const RecordedRequest& r) {
        return sentWith(r, "tok-a") ? Reply::json({{"total_unread_messages", 7}}).after(500ms)
                                    : Reply::json({{"message", "Server down"}}, 503);
    });
    server.on("GET", "/sales", [](const RecordedRequest& r) {
        return sentWith(r, "tok-a") ? Reply::json(salesPage("sale-of-a")).after(500ms)
                                    : Reply::json({{"message", "Server down"}}, 503);
    });
    server.on("POST", "/users/login", Reply::json(loginReply("tok-b")));
    auto& app = appState();
    // Subscribing is what starts each fetch, so the two subscriptions account for the two requests
    // awaited below.
    auto watchDashboard = app.dashboardProvider.subscribe([] {});
    auto watchSales = app.salesListProvider.subscribe([] {});
    // Both requests must have reached the server before the sign-out. Otherwise no reply would be
    // held back and the test would prove nothing.
    ASSERT_TRUE(spinUntil([&] { return server.requestCount() == 2; }));

    await(app.auth.logout());
    // 900 ms outlasts the 500 ms delay of the replies, so they arrive while nobody is signed in.
    spinFor(900ms); // the held replies land
    EXPECT_TRUE(cachesEmpty());

    await(app.auth.login(QStringLiteral("juma@duka.co.ke"), QStringLiteral("pw")));
    // Counts by token because the server's total also includes the first session's two requests
    // and the login.
    const auto sentByB = [&] {
        int n = 0;
        for (const auto& r : server.requests())
            n += sentWith(r, "tok-b") ? 1 : 0;
        return n;
    };
    // Settled alone is not enough, since a provider could still be in the state it had before the
    // new session asked. Two requests with tok-b show that both fetches really went out.
    ASSERT_TRUE(spinUntil([&] {
        return sentByB() == 2 && settled(app.dashboardProvider) && settled(app.salesListProvider);
    }, 10s));
    EXPECT_TRUE(app.dashboardProvider.get().hasError()) << "the next user sees no figures of the previous one";
    EXPECT_TRUE(app.salesListProvider.get().hasError()) << "nor their sales";
    EXPECT_TRUE(cachesEmpty());
}

TEST_F(SessionBoundaryTest, LateUnauthorizedForAnEndedSessionLeavesTheNewOneSignedIn)
{
    startSignedIn("tok-a");
    // The handler passes on the token it is given, so that the sign-out can depend on which
    // session was refused and not merely on a 401 having come in.
    ApiClient::onUnauthorized = [](const QString& token) { appState().auth.logoutIfCurrent(token); };
    server.on("GET", "/activities", [](const RecordedRequest& r) {
        if (sentWith(r, "tok-a"))
            return Reply::json({{"message", "Token expired"}}, 401).after(500ms);
        if (sentWith(r, "tok-b"))
            return Reply::json({{"activities", Json::array()}});
        return Reply::json({{"message", "Unauthorized"}}, 401);
    });
    server.on("POST", "/users/login", Reply::json(loginReply("tok-b")));
    auto& app = appState();
    auto watch = app.activitiesProvider.subscribe([] {});
    // The request has to leave with tok-a before the sign-out, so that its 401 is still on the way
    // when tok-b takes over.
    ASSERT_TRUE(spinUntil([&] { return server.requestCount() == 1; }));

    await(app.auth.logout());
    await(app.auth.login(QStringLiteral("juma@duka.co.ke"), QStringLiteral("pw")));
    spinFor(900ms); // A's 401 lands
    EXPECT_EQ(app.auth.token(), QStringLiteral("tok-b"));
    ASSERT_NE(AuthStorage::current(), nullptr);
    EXPECT_EQ(AuthStorage::current()->token, QStringLiteral("tok-b"));

    // A 401 for the session in force still signs it out.
    server.on("GET", "/activities", Reply::json({{"message", "Token expired"}}, 401));
    // The provider is still watched, so invalidating it makes it fetch again, now with tok-b, and
    // this time the 401 concerns the session in force.
    app.activitiesProvider.invalidate();
    ASSERT_TRUE(spinUntil([&] { return !app.auth.isSignedIn(); }));
    EXPECT_EQ(AuthStorage::current(), nullptr);
}

TEST_F(SessionBoundaryTest, ACacheClearThatFailedAtSignOutIsRetriedBeforeTheNextSignIn)
{
    startSignedIn("tok-a");
    await(DbService::cacheAnalytics(Json{{"total_unread_messages", 7}}));
    await(DbService::cacheSales({Json{{"id", "sale-of-a"}}}));
    server.on("POST", "/users/login", Reply::json(loginReply("tok-b")));
    auto& app = appState();

    // SQLite runs such a trigger once for each row to be deleted, so the clear fails only because
    // the sale cached above gives it a row. On an empty table the same DELETE would succeed.
    sideSql(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON sales_cache BEGIN SELECT RAISE(FAIL, 'busy'); END"));
    await(app.auth.logout());
    EXPECT_FALSE(app.auth.isSignedIn()) << "signing out happens anyway";
    EXPECT_FALSE(cachesEmpty());

    // The trigger is stored in the database file and outlives the connection that made it. It has
    // to go before the login, or the retried clear would fail as well.
    sideSql(QStringLiteral("DROP TRIGGER refuse"));
    await(app.auth.login(QStringLiteral("juma@duka.co.ke"), QStringLiteral("pw")));
    EXPECT_TRUE(app.auth.isSignedIn());
    // Nothing subscribes to a provider in this test, so no fetch touches the caches and their
    // being empty comes from the retry.
    EXPECT_TRUE(cachesEmpty());
}

TEST_F(SessionBoundaryTest, ASignInGoesAheadWhenTheRetriedClearStillFails)
{
    startSignedIn("tok-a");
    await(DbService::cacheSales({Json{{"id", "sale-of-a"}}}));
    server.on("POST", "/users/login", Reply::json(loginReply("tok-b")));
    auto& app = appState();

    // The trigger stays in place over both the sign-out and the sign-in, so the first clear and
    // its retry both meet it.
    sideSql(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON sales_cache BEGIN SELECT RAISE(FAIL, 'busy'); END"));
    await(app.auth.logout());
    await(app.auth.login(QStringLiteral("juma@duka.co.ke"), QStringLiteral("pw")));
    EXPECT_EQ(app.auth.token(), QStringLiteral("tok-b"));
    sideSql(QStringLiteral("DROP TRIGGER refuse"));
}

TEST_F(SessionBoundaryTest, ADashboardReplyThatIsNoObjectKeepsTheCachedCopy)
{
    startSignedIn();
    auto& app = appState();
    // The first load is a proper object and leaves 9 in the cache, the value each round below
    // expects to find again.
    server.on("GET", "/dashboard-analytics", Reply::json({{"total_unread_messages", 9}}));
    auto watch = app.dashboardProvider.subscribe([] {});
    ASSERT_TRUE(spinUntil([&] { return settled(app.dashboardProvider); }));

    // An empty array, an array around an object, null, a bare number and no body at all. Each
    // comes with status 200, so none of them counts as a failed request.
    for (const char* body : {"[]", "[{\"total_unread_messages\":1}]", "null", "3", ""}) {
        SCOPED_TRACE(body);
        server.on("GET", "/dashboard-analytics", Reply::raw(200, body, "application/json"));
        // Must come before the invalidate: the first load's request would otherwise already
        // satisfy the count of 1, and the wait could end before this round's reply.
        server.clearRequests();
        app.dashboardProvider.invalidate();
        ASSERT_TRUE(spinUntil([&] { return server.requestCount() == 1 && settled(app.dashboardProvider); }));
        ASSERT_TRUE(app.dashboardProvider.get().hasValue());
        EXPECT_EQ(app.dashboardProvider.get().value().totalUnreadMessages, 0) << "reads as an empty object";
        const auto cached = await(DbService::getCachedAnalytics(1440));
        ASSERT_TRUE(cached);
        // Still 9, not the 0 just shown and not the 1 inside the second body's array.
        EXPECT_EQ((*cached)["total_unread_messages"], 9);
    }
}

} // namespace

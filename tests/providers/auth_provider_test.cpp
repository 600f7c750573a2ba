// Sign-in and sign-out through the live sign-in state, against the loopback server.
#include "provider_fixture.h"

#include "models/api_models.h"

#include <string>
#include <vector>

using namespace orv;
using namespace orv::test;

namespace {

Json loginReply(const Json& token = "tok-new")
{
    return Json{{"token", token},
                {"user", {{"id", "u-9"}, {"email", "juma@duka.co.ke"}, {"first_name", "Juma"}, {"last_name", "Kamau"}}},
                {"organization", {{"id", "org-9"}, {"name", "Juma Stores"}}},
                {"total_unread_etims_notices", 2.9}};
}

class AuthProviderTest : public ProviderTest {};

TEST_F(AuthProviderTest, StartsFromTheStoredSessionOrSignedOut)
{
    EXPECT_EQ(appState().auth.state(), AuthState::signedOut());
    startSignedIn("tok-stored");
    EXPECT_EQ(appState().auth.state()->organization.name, "Duka Ltd");
}

TEST_F(AuthProviderTest, LoginStoresThenSetsThenRefreshesTheRouter)
{
    server.on("POST", "/users/login", Reply::json(loginReply()));
    auto& app = appState();
    std::vector<std::string> events;
    auto onAuth = app.auth.subscribe([&] {
        events.push_back(std::string("state:") + (AuthStorage::current() ? "stored" : "not-stored"));
    });
    auto onRouter = app.routerRefresh.subscribe([&] {
        events.push_back(std::string("router:") + (app.auth.isSignedIn() ? "signed-in" : "signed-out"));
    });

    await(app.auth.login(QStringLiteral("juma@duka.co.ke"), QStringLiteral("pa ss\"1")));

    EXPECT_EQ(events, (std::vector<std::string>{"state:stored", "router:signed-in"}));
    const auto request = server.lastRequest();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->body, R"({"email":"juma@duka.co.ke","password":"pa ss\"1"})");
    EXPECT_FALSE(request->hasHeader("Authorization"));
    const auto& state = *app.auth.state();
    EXPECT_EQ(state.token, "tok-new");
    EXPECT_EQ(state.user.firstName, "Juma");
    EXPECT_EQ(state.organization.name, "Juma Stores");
    EXPECT_EQ(state.totalUnreadEtimsNotices, 2); // truncated toward zero
    ASSERT_TRUE(AuthStorage::current());
    EXPECT_EQ(*AuthStorage::current(), state);
}

TEST_F(AuthProviderTest, FailedLoginLeavesEverythingUntouched)
{
    struct Case {
        const char* name;
        Reply reply;
        bool apiException;
    };
    Json noUser = loginReply();
    noUser.erase("user");
    Json orgNotObject = loginReply();
    orgNotObject["organization"] = "Juma Stores";
    Json noticesAsText = loginReply();
    noticesAsText["total_unread_etims_notices"] = "2";
    const std::vector<Case> cases = {
        {"server refusal", Reply::json({{"error_message", "Invalid credentials"}}, 401), true},
        {"missing token", Reply::json(Json{{"user", loginReply()["user"]}, {"organization", loginReply()["organization"]}}), false},
        {"token not text", Reply::json(loginReply(42)), false},
        {"empty token", Reply::json(loginReply("")), false},
        {"missing user", Reply::json(noUser), false},
        {"organization not an object", Reply::json(orgNotObject), false},
        {"notice count as text", Reply::json(noticesAsText), false},
        {"reply not an object", Reply::json(Json::array({1, 2})), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRoutes();
        server.on("POST", "/users/login", c.reply);
        auto& app = appState();
        const auto before = app.auth.state();
        int routerRefreshes = 0;
        auto onRouter = app.routerRefresh.subscribe([&] { ++routerRefreshes; });
        bool threwApi = false;
        bool threwShape = false;
        try {
            await(app.auth.login(QStringLiteral("a@b.c"), QStringLiteral("x")));
        } catch (const ApiException& e) {
            threwApi = true;
            EXPECT_EQ(e.message(), "Invalid credentials");
        } catch (const ReplyShapeError&) {
            threwShape = true;
        }
        EXPECT_EQ(threwApi, c.apiException);
        EXPECT_EQ(threwShape, !c.apiException);
        EXPECT_EQ(app.auth.state(), before);
        EXPECT_EQ(routerRefreshes, 0);
        EXPECT_FALSE(AuthStorage::current());
    }
}

TEST_F(AuthProviderTest, LogoutClearsTheSessionAndTheUserCachesBeforeTheStateChanges)
{
    startSignedIn();
    await(DbService::cacheAnalytics(Json{{"total_unread_messages", 4}}));
    await(DbService::cacheSale(Json{{"id", "s-1"}, {"sale_number", 7}}));
    auto& app = appState();
    std::vector<std::string> events;
    auto onAuth = app.auth.subscribe([&] { events.push_back(AuthStorage::current() ? "state:stored" : "state:cleared"); });
    auto onRouter = app.routerRefresh.subscribe([&] { events.push_back("router"); });

    await(app.auth.logout());

    EXPECT_EQ(events, (std::vector<std::string>{"state:cleared", "router"}));
    EXPECT_EQ(app.auth.state(), AuthState::signedOut());
    EXPECT_FALSE(await(DbService::getCachedAnalytics(1440)).has_value());
    EXPECT_TRUE(await(DbService::getCachedSales()).empty());
    // A restart finds nothing stored.
    AuthStorage::resetForTesting();
    await(AuthStorage::init());
    EXPECT_FALSE(AuthStorage::current());
}

TEST_F(AuthProviderTest, RepeatedLogoutTellsNoWatcherButRefreshesTheRouter)
{
    auto& app = appState();
    int stateChanges = 0;
    int routerRefreshes = 0;
    auto onAuth = app.auth.subscribe([&] { ++stateChanges; });
    auto onRouter = app.routerRefresh.subscribe([&] { ++routerRefreshes; });
    await(app.auth.logout());
    await(app.auth.logout());
    EXPECT_EQ(stateChanges, 0);
    EXPECT_EQ(routerRefreshes, 2);
}

TEST_F(AuthProviderTest, HoldersSurviveSignOutAndSignIn)
{
    startSignedIn();
    server.on("POST", "/users/login", Reply::json(loginReply()));
    auto& app = appState();
    app.salesPageProvider.set(3);
    app.inventorySectionProvider.set(QStringLiteral("suppliers"));
    app.reportPeriodProvider.set(QStringLiteral("year"));
    app.quotationsStatusFilterProvider.set(QStringLiteral("sent"));
    ApiProduct tea;
    tea.id = QStringLiteral("p-1");
    tea.stock = 5;
    ASSERT_FALSE(app.posCartProvider.add(tea));
    app.barcodeModeProvider.set(true);

    await(app.auth.logout());
    await(app.auth.login(QStringLiteral("juma@duka.co.ke"), QStringLiteral("x")));

    EXPECT_EQ(app.salesPageProvider.get(), 3);
    EXPECT_EQ(app.inventorySectionProvider.get(), "suppliers");
    EXPECT_EQ(app.reportPeriodProvider.get(), "year");
    EXPECT_EQ(app.quotationsStatusFilterProvider.get(), QStringLiteral("sent"));
    EXPECT_EQ(app.posCartProvider.items().size(), 1u);
    EXPECT_TRUE(app.barcodeModeProvider.get());
}

TEST(StateHolderDefaults, EveryHolderStartsFromItsInitialValue)
{
    const StateHolders h;
    EXPECT_EQ(h.salesSectionProvider.get(), "invoices");
    EXPECT_EQ(h.inventorySectionProvider.get(), "products");
    EXPECT_EQ(h.customersSectionProvider.get(), "customers");
    EXPECT_EQ(h.expensesSectionProvider.get(), "all");
    EXPECT_EQ(h.accountsSectionProvider.get(), "journal-entries");
    EXPECT_EQ(h.reportsSectionProvider.get(), "sales");
    for (const auto* page : {&h.salesPageProvider, &h.creditNotesPageProvider, &h.quotationsPageProvider,
                             &h.deliveryNotesPageProvider, &h.customersPageProvider, &h.usersPageProvider,
                             &h.inboxPageProvider})
        EXPECT_EQ(page->get(), 1);
    for (const auto* search : {&h.salesSearchProvider, &h.customersSearchProvider, &h.creditNotesSearchProvider})
        EXPECT_TRUE(search->get().isEmpty());
    EXPECT_FALSE(h.quotationsStatusFilterProvider.get());
    EXPECT_FALSE(h.deliveryNotesStatusFilterProvider.get());
    EXPECT_EQ(h.inboxFilterProvider.get(), "all");
    EXPECT_EQ(h.reportPeriodProvider.get(), "month");
    EXPECT_FALSE(h.reportCashierIdProvider.get());
    EXPECT_TRUE(h.syncStatusProvider.get());
}

} // namespace

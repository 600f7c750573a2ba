// Sign-in and sign-out through the live sign-in state, against the loopback server.
#include "provider_fixture.h"

#include "models/api_models.h"

#include <string>
#include <vector>

using namespace orv;
using namespace orv::test;

namespace {

// A complete, valid reply that tests alter one part at a time. The token is a Json value rather
// than a string so that a case can put a number or an empty text there. The notice count is
// fractional to show how it is converted.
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

// The order matters to listeners: the session must be in storage before the state changes, and the
// state must have changed before the router looks at it. Each listener writes down what it can
// already see, so the event list proves both.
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

    // The password holds a space and a quotation mark, so the exact body compared below also shows
    // that it is escaped properly and not trimmed.
    await(app.auth.login(QStringLiteral("juma@duka.co.ke"), QStringLiteral("pa ss\"1")));

    // The comparison covers the count as well: one state change and one router refresh for each
    // login.
    EXPECT_EQ(events, (std::vector<std::string>{"state:stored", "router:signed-in"}));
    const auto request = server.lastRequest();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->body, R"({"email":"juma@duka.co.ke","password":"pa ss\"1"})");
    // A login request carries no bearer header, since there is no session yet.
    EXPECT_FALSE(request->hasHeader("Authorization"));
    const auto& state = *app.auth.state();
    EXPECT_EQ(state.token, "tok-new");
    EXPECT_EQ(state.user.firstName, "Juma");
    EXPECT_EQ(state.organization.name, "Juma Stores");
    EXPECT_EQ(state.totalUnreadEtimsNotices, 2); // truncated toward zero
    ASSERT_TRUE(AuthStorage::current());
    // What was stored must equal the live state in full, or the next launch would start from a
    // different session than the one just used.
    EXPECT_EQ(*AuthStorage::current(), state);
}

TEST_F(AuthProviderTest, FailedLoginLeavesEverythingUntouched)
{
    // apiException tells the two kinds of failure apart: true for a refusal by the server, false
    // for a successful reply whose contents cannot be used.
    struct Case {
        const char* name;
        Reply reply;
        bool apiException;
    };
    // Each of these starts from a fresh valid reply and breaks one thing, so a failure can be
    // traced to that field alone.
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
        // The route of the previous case is removed first, so each login is answered with the
        // reply of its own row.
        server.clearRoutes();
        server.on("POST", "/users/login", c.reply);
        auto& app = appState();
        const auto before = app.auth.state();
        int routerRefreshes = 0;
        auto onRouter = app.routerRefresh.subscribe([&] { ++routerRefreshes; });
        bool threwApi = false;
        bool threwShape = false;
        // Other exception types are not caught here and would fail the test. With the two
        // expectations after the block, exactly one of the two known errors must occur; a login
        // that succeeded would set neither flag and fail as well.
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
        // A rejected reply must have no partial effect: the state is as before, the router is not
        // told, and nothing is stored, even when the token in the reply was good.
        EXPECT_EQ(app.auth.state(), before);
        EXPECT_EQ(routerRefreshes, 0);
        EXPECT_FALSE(AuthStorage::current());
    }
}

TEST_F(AuthProviderTest, LogoutClearsTheSessionAndTheUserCachesBeforeTheStateChanges)
{
    startSignedIn();
    // Puts something in the two caches first, so that finding them empty after the sign-out means
    // they were cleared and not that they had never been filled.
    await(DbService::cacheAnalytics(Json{{"total_unread_messages", 4}}));
    await(DbService::cacheSale(Json{{"id", "s-1"}, {"sale_number", 7}}));
    auto& app = appState();
    std::vector<std::string> events;
    // Reads the storage at the moment of the change. A watcher that saw the signed-out state while
    // the session was still stored could pick the old session up again.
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

// No session is started here, so both sign-outs go from signed out to signed out. An unchanged
// state is not announced, yet the router is refreshed on each call.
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

// Every holder at the value a new launch gives it.
void expectInitial(const StateHolders& h)
{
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

// Fixes the starting values on a freshly built object. The sign-out test uses the same helper, so
// "reset" there means exactly what a new launch gives.
TEST(StateHolderDefaults, EveryHolderStartsFromItsInitialValue)
{
    const StateHolders h;
    expectInitial(h);
}

// The next user sees nothing the last one left: pages, searches, filters, sections, the open
// message and the till's cart and choices start afresh; only the scanner mode is the till's own.
TEST_F(AuthProviderTest, SignOutPutsBackWhatTheScreensHeldOfTheSession)
{
    startSignedIn();
    server.on("POST", "/users/login", Reply::json(loginReply()));
    auto& app = appState();
    // The values set from here on differ from the initial ones, for example page 3 instead of 1. A
    // holder left out of the reset would therefore show up in expectInitial.
    for (auto* page : {&app.salesPageProvider, &app.creditNotesPageProvider, &app.quotationsPageProvider,
                       &app.deliveryNotesPageProvider, &app.customersPageProvider, &app.usersPageProvider,
                       &app.inboxPageProvider})
        page->set(3);
    for (auto* text : {&app.salesSectionProvider, &app.inventorySectionProvider, &app.customersSectionProvider,
                       &app.expensesSectionProvider, &app.accountsSectionProvider, &app.reportsSectionProvider,
                       &app.salesSearchProvider, &app.customersSearchProvider, &app.creditNotesSearchProvider,
                       &app.inboxFilterProvider, &app.reportPeriodProvider})
        text->set(QStringLiteral("juma"));
    for (auto* filter : {&app.quotationsStatusFilterProvider, &app.deliveryNotesStatusFilterProvider,
                         &app.reportCashierIdProvider})
        filter->set(QStringLiteral("sent"));
    // This one starts as true, so false is the value that reveals a missing reset.
    app.syncStatusProvider.set(false);
    ApiMessage message;
    message.id = QStringLiteral("m-1");
    app.selectedMessageProvider.set(message);
    ApiProduct tea;
    tea.id = QStringLiteral("p-1");
    tea.stock = 5;
    // add returns the reason for a refusal, so an empty result means the product went in. Without
    // the stock of 5 set above, it would be refused as out of stock.
    ASSERT_FALSE(app.posCartProvider.add(tea));
    ApiCustomer customer;
    customer.id = QStringLiteral("c-1");
    app.posCustomerProvider.set(customer);
    app.posPaymentMethodIdProvider.set(QStringLiteral("pm-1"));
    app.barcodeModeProvider.set(true);

    await(app.auth.logout());
    expectInitial(app);
    EXPECT_FALSE(app.selectedMessageProvider.get());
    EXPECT_TRUE(app.posCartProvider.items().empty());
    EXPECT_FALSE(app.posCustomerProvider.get());
    EXPECT_FALSE(app.posPaymentMethodIdProvider.get());
    EXPECT_TRUE(app.barcodeModeProvider.get());

    // What the new user sets is theirs: a sign-in resets nothing.
    app.salesPageProvider.set(2);
    // The page is set between the sign-out and the sign-in, so a reset done at login instead of
    // logout would turn the 2 back into 1.
    await(app.auth.login(QStringLiteral("juma@duka.co.ke"), QStringLiteral("x")));
    EXPECT_EQ(app.salesPageProvider.get(), 2);
}

// The sign-in screen says why a session the server ended is gone; a sign-out the user asked for,
// or a sign-in since, leaves nothing to say.
TEST_F(AuthProviderTest, AnExpiredSessionLeavesItsNoticeForTheSignInScreen)
{
    startSignedIn("tok-stored");
    auto& app = appState();
    // A token that is not the session's own, such as one from a request sent before a new sign-in,
    // must leave no notice.
    app.auth.logoutIfCurrent(QStringLiteral("tok-other"));
    EXPECT_TRUE(app.auth.takeSignOutNotice().isEmpty());
    app.auth.logoutIfCurrent(QStringLiteral("tok-stored"));
    // The call above is not awaited and the sign-out finishes later, so the test waits for the
    // state to change before it asks for the notice.
    ASSERT_TRUE(spinUntil([&] { return !app.auth.isSignedIn(); }));
    EXPECT_EQ(app.auth.takeSignOutNotice(), "Session expired. Please log in again.");
    EXPECT_TRUE(app.auth.takeSignOutNotice().isEmpty()); // shown once

    startSignedIn("tok-stored");
    appState().auth.logoutIfCurrent(QStringLiteral("tok-stored"));
    ASSERT_TRUE(spinUntil([&] { return !appState().auth.isSignedIn(); }));
    server.on("POST", "/users/login", Reply::json(loginReply()));
    // The notice of the second expiry is deliberately not taken before this login. The sign-in
    // itself has to discard it, or it would turn up after some later sign-out.
    await(appState().auth.login(QStringLiteral("juma@duka.co.ke"), QStringLiteral("x")));
    EXPECT_TRUE(appState().auth.takeSignOutNotice().isEmpty());
}

} // namespace

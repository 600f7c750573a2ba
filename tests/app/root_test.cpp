// The application root: a sign-in maximises the window and shows the shell; a 401 from the
// server signs out through the hook the root installs, and the sign-in screen shows in the
// window as it was.
#include "app_test_env.h"
#include "orvanta_erp_app.h"
#include "platform/display_info.h"
#include "platform/platform_registry.h"
#include "router.h"
#include "screens/login_screen.h"
#include "shell/app_shell.h"
#include "shell/top_bar.h"
#include "services/api_client.h"
#include "services/api_config.h"
#include "support/test_server.h"

#include <QTest>

namespace orv {
namespace {

using test::Reply;

// Drives the whole application root against a local test server and a window that records the
// calls made on it. The canned login reply travels from the server through auth.login() into the
// sign-in state, the root reacts by moving its router between the sign-in route and the shell, and
// the tests read the route and the recorded window calls. Signing out is tried in three ways,
// through the auth state, the top bar and a 401 reply, because each treats the window differently.
// The server address has to be set before any request is made.
Json loginReply()
{
    return Json{{"token", "tok-new"},
                {"user", {{"id", "u-9"}, {"email", "juma@duka.co.ke"}, {"first_name", "Juma"}, {"last_name", "Kamau"}}},
                {"organization", {{"id", "org-9"}, {"name", "Juma Stores"}}},
                {"total_unread_etims_notices", 0}};
}

class RootTest : public test::AppTestEnv {
protected:
    void SetUp() override
    {
        // The base environment is set up first, then the server address, and the database is
        // awaited so that it is ready before a test builds the root.
        AppTestEnv::SetUp();
        ApiConfig::setBaseUrlForTesting(server.baseUrl());
        test::await(DbService::init());
    }
    void TearDown() override
    {
        // The root goes first, while the state it works with still exists. The hook is static and
        // would outlive the root that installed it, so it is cleared before the next test.
        root.reset();
        ApiClient::onUnauthorized = nullptr;
        AppTestEnv::TearDown();
        ApiConfig::setBaseUrlForTesting({});
    }

    test::TestServer server;
    std::unique_ptr<OrvantaErpApp> root;
};

TEST_F(RootTest, SignInMaximisesAndShowsTheShell)
{
    server.on("POST", "/users/login", Reply::json(loginReply()));
    root = std::make_unique<OrvantaErpApp>();
    EXPECT_EQ(root->router().location(), QStringLiteral("/login"));

    test::await(appState().auth.login(QStringLiteral("juma@duka.co.ke"), QStringLiteral("secret")));
    settle();
    // Compares the full list of calls, so a resize or a second maximise during sign-in would fail
    // too.
    EXPECT_EQ(window->calls(), QStringList{QStringLiteral("maximize")});
    EXPECT_EQ(root->router().location(), QStringLiteral("/"));
    EXPECT_NE(root->router().shell(), nullptr);

    // Signing out does not touch the window here.
    window->clearCalls();
    // Calls the auth state directly. The window is restored and centred when the sign-out goes
    // through the top bar, as the next test shows.
    test::await(appState().auth.logout());
    settle();
    EXPECT_TRUE(window->calls().isEmpty());
    EXPECT_EQ(root->router().location(), QStringLiteral("/login"));
}

TEST_F(RootTest, SigningOutOfAMaximisedWindowLeavesWorkingWindowButtons)
{
    server.on("POST", "/users/login", Reply::json(loginReply()));
    root = std::make_unique<OrvantaErpApp>();
    test::await(appState().auth.login(QStringLiteral("juma@duka.co.ke"), QStringLiteral("secret")));
    settle();
    ASSERT_TRUE(window->isMaximized());
    ASSERT_NE(root->router().shell(), nullptr);
    auto* topBar = root->router().shell()->findChild<AppTopBar*>();
    ASSERT_NE(topBar, nullptr);

    topBar->choose(QStringLiteral("logout"));
    // The top bar's sign-out finishes after choose() returns. The test waits up to 5 seconds for
    // the centring before it looks at the window's size and state.
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->called(QStringLiteral("center")); }, 5000));
    settle();
    auto* login = qobject_cast<LoginScreen*>(root->router().loginScreen());
    ASSERT_NE(login, nullptr);
    EXPECT_FALSE(window->isMaximized());
    EXPECT_EQ(window->size(), QSize(1100, 680));
    // The middle button shows the single square and maximises the window again.
    EXPECT_FALSE(login->windowControls()->showsMaximized());
    login->windowControls()->maximizeButton()->click();
    EXPECT_TRUE(window->isMaximized());
    EXPECT_TRUE(login->windowControls()->showsMaximized());
}

// A 1024x768 till: the sign-in window after signing out fits the screen, its own window
// buttons included.
TEST_F(RootTest, SigningOutOnASmallScreenFitsTheSignInWindowToIt)
{
    // Reports one primary display whose usable height is 728 of its 768 pixels, as when a task bar
    // takes 40.
    class SmallScreen final : public DisplayInformation {
    public:
        std::vector<DisplayInfo> displays() const override
        {
            DisplayInfo d;
            d.geometry = QRect(0, 0, 1024, 768);
            d.availableGeometry = QRect(0, 0, 1024, 728);
            d.isPrimary = true;
            return {d};
        }
    };
    platform().setDisplayInformation(std::make_shared<SmallScreen>());
    server.on("POST", "/users/login", Reply::json(loginReply()));
    root = std::make_unique<OrvantaErpApp>();
    test::await(appState().auth.login(QStringLiteral("juma@duka.co.ke"), QStringLiteral("secret")));
    settle();
    auto* topBar = root->router().shell()->findChild<AppTopBar*>();
    ASSERT_NE(topBar, nullptr);

    topBar->choose(QStringLiteral("logout"));
    const bool centred = QTest::qWaitFor([&] { return window->called(QStringLiteral("center")); }, 5000);
    // Taken out before the assertion on centred, which returns from the test on failure and would
    // otherwise leave the fake display in the shared platform object.
    platform().setDisplayInformation(nullptr);
    ASSERT_TRUE(centred);
    // The usual sign-in size is 1100x680. The width is cut to the 1024 available, while 680 fits
    // within 728 and is kept.
    EXPECT_EQ(window->size(), QSize(1024, 680));
}

TEST_F(RootTest, UnauthorisedReplySignsOutIntoTheStillMaximisedWindow)
{
    // The order matters: the session is stored, the storage loads it, and the state is then
    // rebuilt from it. This signs in without a login request, so the root starts in the shell.
    storeSession();
    test::await(AuthStorage::init());
    AppState::resetForTesting(); // the sign-in state starts from the stored session
    window->maximize();
    // Drops the maximise made by the test itself, so the later checks see just what the sign-out
    // does.
    window->clearCalls();
    root = std::make_unique<OrvantaErpApp>();
    root->router().go(QStringLiteral("/inventory"));
    ASSERT_EQ(root->router().currentBranch(), 2);

    server.on("GET", "/products", Reply::json(Json{{"error_message", "Unauthorized"}}, 401));
    // The caller still gets its ApiException; the sign-out is a side effect of the same reply and
    // not a replacement for the error.
    EXPECT_THROW(test::await(ApiClient::get(QStringLiteral("/products"), appState().auth.token())), ApiException);
    // The hook's sign-out runs on its own; wait for it.
    EXPECT_TRUE(QTest::qWaitFor([] { return !appState().auth.isSignedIn(); }, 5000));
    settle();

    EXPECT_EQ(AuthStorage::current(), nullptr);
    EXPECT_TRUE(appState().auth.token().isEmpty());
    EXPECT_EQ(root->router().location(), QStringLiteral("/login"));
    EXPECT_TRUE(window->isMaximized());
    // isMaximized() alone would miss a window that was restored and maximised again, so the
    // recorded calls are checked as well.
    EXPECT_FALSE(window->called(QStringLiteral("unmaximize")));
    EXPECT_FALSE(window->called(QStringLiteral("setSize 1100x680")));
}

} // namespace
} // namespace orv

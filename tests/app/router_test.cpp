// The router: its redirect, the users tab, branch screens kept while another branch shows and
// discarded when the shell is left for the sign-in route.
#include "app_test_env.h"
#include "router.h"
#include "screens/inventory/inventory_screen.h"
#include "screens/settings/settings_screen.h"
#include "screens/users/my_account_tab.h"
#include "screens/users/users_tab.h"
#include "screens/users/users_screen.h"
#include "shell/app_shell.h"
#include "shell/branch_stack.h"
#include "state/change_notifier.h"
#include "support/find_named.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QStackedWidget>

namespace orv {
namespace {

// Checks the router's decisions first as plain tables over its static functions, then as behaviour
// of a live Router. The live tests take their sign-in from a flag in the fixture: signIn() and
// signOut() change the flag and notify, and the router then applies its redirect again. A test
// that needs to begin signed in sets the flag before makeRouter(), because the first location is
// chosen during construction. From there the tests follow which screens are built, kept or
// discarded as the location changes.
TEST(RouterRedirectTest, Table)
{
    struct Case {
        const char* location;
        bool signedIn;
        std::optional<QString> expected;
    };
    // An empty expected value means the location stands. Signed out, everything but the sign-in
    // path leads to "/login", unknown paths included; signed in, just the exact sign-in path leads
    // home.
    const Case cases[] = {
        {"/", false, QStringLiteral("/login")},
        {"/pos", false, QStringLiteral("/login")},
        {"/users?tab=1", false, QStringLiteral("/login")},
        {"/nowhere", false, QStringLiteral("/login")},
        {"/login", false, std::nullopt},
        {"/login?from=pos", false, std::nullopt}, // the query is ignored
        {"/login", true, QStringLiteral("/")},
        {"/login?from=pos", true, QStringLiteral("/")},
        {"/login/", true, std::nullopt}, // not the sign-in path exactly
        {"/", true, std::nullopt},
        {"/settings", true, std::nullopt},
        {"/users?tab=1", true, std::nullopt},
    };
    for (const Case& c : cases) {
        const QString location = QString::fromLatin1(c.location);
        EXPECT_EQ(Router::redirect(location, c.signedIn), c.expected) << c.location << " signed in " << c.signedIn;
        // Neither target redirects again.
        if (c.expected)
            EXPECT_EQ(Router::redirect(*c.expected, c.signedIn), std::nullopt);
    }
}

TEST(RouterUsersTabTest, Table)
{
    struct Case {
        const char* location;
        int tab;
    };
    // Text that is not a whole number gives 0, and so does 99999999999, which does not fit an int.
    // Numbers that parse are passed on without a range check, so 2 and -1 come through and the
    // users screen has to cope with them.
    const Case cases[] = {
        {"/users?tab=1", 1}, {"/users?tab=0", 0},  {"/users?tab=x", 0},   {"/users", 0},
        {"/users?tab=", 0},  {"/users?tab=1.5", 0}, {"/users?tab=2", 2},   {"/users?other=1", 0},
        {"/users?tab=-1", -1}, {"/users?tab=99999999999", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Router::usersTab(Location::parse(QString::fromLatin1(c.location))), c.tab) << c.location;
}

// A router over the application's screens, with the sign-in decided by a flag.
class RouterTest : public test::AppTestEnv {
protected:
    // The flag is read through this each time the router asks, so later changes are seen without
    // rebuilding it. The router must not outlive the fixture, which holds once each test keeps it
    // in a local variable.
    std::unique_ptr<Router> makeRouter(Router::Routes routes = Router::applicationRoutes())
    {
        return std::make_unique<Router>(std::move(routes), refresh, [this] { return signedIn; });
    }
    void signIn()
    {
        // The flag has to change before the notification, since the router asks for it while
        // reacting. settle() then lets pending work finish before the test looks at the screens.
        signedIn = true;
        refresh.notify();
        settle();
    }
    void signOut()
    {
        signedIn = false;
        refresh.notify();
        settle();
    }

    ChangeNotifier refresh;
    bool signedIn = false;
};

TEST_F(RouterTest, FirstLocationFollowsTheSessionAndRefreshRedirects)
{
    auto router = makeRouter();
    EXPECT_EQ(router->location(), QStringLiteral("/login"));
    // -1 stands for no branch, as on the sign-in route, where there is no shell.
    EXPECT_EQ(router->currentBranch(), -1);
    ASSERT_NE(router->loginScreen(), nullptr);
    EXPECT_EQ(router->view()->currentWidget(), router->loginScreen());

    router->go(QStringLiteral("/pos")); // signed out: stays on the sign-in route
    EXPECT_EQ(router->location(), QStringLiteral("/login"));

    signIn();
    EXPECT_EQ(router->location(), QStringLiteral("/"));
    EXPECT_EQ(router->currentBranch(), 0);
    EXPECT_EQ(router->view()->currentWidget(), router->shell());
    EXPECT_EQ(router->loginScreen(), nullptr);

    router->go(QStringLiteral("/login")); // signed in: sent home
    EXPECT_EQ(router->location(), QStringLiteral("/"));

    signOut();
    EXPECT_EQ(router->location(), QStringLiteral("/login"));
    EXPECT_EQ(router->shell(), nullptr);

    // Set without a notification, so this concerns the second router alone: built while signed in,
    // it starts at "/" without passing through the sign-in route.
    signedIn = true;
    auto second = makeRouter();
    EXPECT_EQ(second->location(), QStringLiteral("/"));
}

TEST_F(RouterTest, BranchesAreBuiltOnFirstVisitInTheirOrder)
{
    signedIn = true;
    auto router = makeRouter();
    // Visits the branches by path and expects the index to match, which ties the order of
    // kBranchPaths to the order of the branch stack. Path 2 must open the inventory and path 10
    // the settings.
    for (int i = 0; i < Router::kBranchCount; ++i) {
        router->go(kBranchPaths[i]);
        EXPECT_EQ(router->currentBranch(), i) << kBranchPaths[i].toStdString();
        EXPECT_EQ(router->path(), kBranchPaths[i]);
        EXPECT_EQ(router->branches()->currentWidget(), router->branches()->branch(i));
    }
    EXPECT_NE(qobject_cast<inventory::InventoryScreen*>(router->branches()->branch(2)), nullptr);
    EXPECT_NE(qobject_cast<settings::SettingsScreen*>(router->branches()->branch(10)), nullptr);
}

TEST_F(RouterTest, UnknownLocationShowsTheErrorPage)
{
    signedIn = true;
    auto router = makeRouter();
    router->go(QStringLiteral("/nowhere"));
    ASSERT_NE(router->errorPage(), nullptr);
    EXPECT_EQ(router->view()->currentWidget(), router->errorPage());
    router->go(QStringLiteral("/pos"));
    // The view changes as soon as go() returns, but the error page is expected to be gone just
    // after settle(), so the two checks stand on either side of it.
    EXPECT_EQ(router->view()->currentWidget(), router->shell());
    settle();
    EXPECT_EQ(router->errorPage(), nullptr);
}

TEST_F(RouterTest, UsersScreenOpensOnTheTabOfItsLocation)
{
    signedIn = true;
    auto router = makeRouter();
    // Looked up on each call instead of being held, so every check reads the screen that the
    // branch holds at that moment.
    auto usersScreen = [&] { return qobject_cast<users::UsersScreen*>(router->branches()->branch(Router::kUsersBranch)); };
    struct Step {
        const char* location;
        QString tabTitle;
        int pill;
    };
    // Tab 2 is the odd step: the content and title are those of the users tab, yet the selected
    // pill is -1, meaning neither pill is marked. The last step returns to tab 1, which the checks
    // after the loop start from.
    const Step steps[] = {
        {"/users", QStringLiteral("Users"), 0},
        {"/users?tab=1", QStringLiteral("My Account"), 1},
        {"/users?tab=x", QStringLiteral("Users"), 0},
        {"/users?tab=0", QStringLiteral("Users"), 0},
        {"/users?tab=2", QStringLiteral("Users"), -1},
        {"/users?tab=1", QStringLiteral("My Account"), 1},
    };
    for (const Step& s : steps) {
        router->go(QString::fromLatin1(s.location));
        ASSERT_NE(usersScreen(), nullptr) << s.location;
        EXPECT_EQ(usersScreen()->tabTitle(), s.tabTitle) << s.location;
        EXPECT_EQ(usersScreen()->title(), QStringLiteral("Users"));
        EXPECT_EQ(usersScreen()->selectedPill(), s.pill) << s.location;
        // Derived from the pill, so -1 counts as not the account tab and the users tab is expected
        // in its place.
        const bool account = s.pill == users::UsersScreen::kMyAccountTab;
        EXPECT_EQ(qobject_cast<users::MyAccountTab*>(usersScreen()->currentTab()) != nullptr, account) << s.location;
        EXPECT_EQ(qobject_cast<users::UsersTab*>(usersScreen()->currentTab()) != nullptr, !account) << s.location;
    }
    // A pill changes the tab, never the location.
    usersScreen()->pill(0)->click();
    EXPECT_NE(qobject_cast<users::UsersTab*>(usersScreen()->currentTab()), nullptr);
    EXPECT_EQ(usersScreen()->selectedPill(), 0);
    EXPECT_EQ(router->location(), QStringLiteral("/users?tab=1"));
    // Back to the account tab, so that the branch is left in agreement with its location before
    // switching away.
    usersScreen()->pill(1)->click();
    // Switching back by index shows the branch at its last location, as it was left.
    users::UsersScreen* left = usersScreen();
    router->goBranch(0);
    router->goBranch(Router::kUsersBranch);
    EXPECT_EQ(router->location(), QStringLiteral("/users?tab=1"));
    // Comparing pointers shows that the same screen came back, which a new screen on the same tab
    // would not satisfy.
    EXPECT_EQ(usersScreen(), left);
    // Asking again for the tab a pill has left (the top bar's Profile from the Users pill)
    // shows it again; asking for the tab on screen keeps the screen.
    usersScreen()->pill(0)->click();
    // The location is already "/users?tab=1", because the pill did not change it. The router
    // therefore cannot skip this request merely because the location is equal.
    router->go(QStringLiteral("/users?tab=1"));
    EXPECT_EQ(usersScreen()->selectedPill(), 1);
    EXPECT_NE(qobject_cast<users::MyAccountTab*>(usersScreen()->currentTab()), nullptr);
    left = usersScreen();
    router->go(QStringLiteral("/users?tab=1"));
    EXPECT_EQ(usersScreen(), left);
}

TEST_F(RouterTest, TypedTextSurvivesBranchSwitchesButNotASignOut)
{
    Router::Routes routes = Router::applicationRoutes();
    // Each call makes a new empty line edit, so text found later proves that the same widget was
    // kept, and an empty field proves that a new one was built.
    auto field = [](const Location&) -> QWidget* { return new QLineEdit; };
    routes.branches[2] = field;
    routes.branches[3] = field;
    signedIn = true;
    auto router = makeRouter(std::move(routes));
    auto fieldOf = [&](int branch) { return qobject_cast<QLineEdit*>(router->branches()->branch(branch)); };

    router->go(QStringLiteral("/inventory"));
    ASSERT_NE(fieldOf(2), nullptr);
    fieldOf(2)->setText(QStringLiteral("half-typed product"));

    router->go(QStringLiteral("/sales"));
    fieldOf(3)->setText(QStringLiteral("draft invoice"));
    // Inventory is reached by index here and sales by path below, so both ways of switching are
    // shown to keep the text.
    router->goBranch(2);
    EXPECT_EQ(router->currentBranch(), 2);
    EXPECT_EQ(fieldOf(2)->text(), QStringLiteral("half-typed product"));
    router->go(QStringLiteral("/sales"));
    EXPECT_EQ(fieldOf(3)->text(), QStringLiteral("draft invoice"));

    QPointer<QWidget> oldShell = router->shell();
    signOut();
    EXPECT_EQ(oldShell, nullptr); // discarded with every branch
    signIn();
    EXPECT_EQ(router->location(), QStringLiteral("/"));
    // Signing in builds a new shell at "/", and the inventory branch stays null until it is
    // visited.
    EXPECT_EQ(router->branches()->branch(2), nullptr);
    router->go(QStringLiteral("/inventory"));
    EXPECT_EQ(fieldOf(2)->text(), QString());
    // This branch has not been visited since the new sign-in, so there is no last location to
    // return to and it opens at its own path, "/sales".
    router->goBranch(3);
    EXPECT_EQ(router->location(), QStringLiteral("/sales"));
    EXPECT_EQ(fieldOf(3)->text(), QString());
}

TEST_F(RouterTest, ShellIsGivenTheNavigationAndTheBranches)
{
    signedIn = true;
    auto router = makeRouter();
    ASSERT_NE(router->shell(), nullptr);
    // Compares addresses: the shell has to navigate through this very router.
    EXPECT_EQ(&router->shell()->navigation(), router.get());
    EXPECT_EQ(test::named<BranchStack>(router->shell(), "branchStack"), router->branches());
    // The router also makes itself the current Navigation, which code without a reference to the
    // router can reach.
    EXPECT_EQ(Navigation::current(), router.get());
}

} // namespace
} // namespace orv

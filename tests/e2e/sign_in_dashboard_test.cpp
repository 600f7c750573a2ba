// End to end against the stand-in service: the application root opens on the sign-in screen, a
// wrong password is refused with the service's message, the demo account signs in to the
// dashboard with the service's figures, and signing out lands on the sign-in screen again.
#include "stand_in_service.h"

#include "orvanta_erp_app.h"
#include "router.h"
#include "screens/dashboard_screen.h"
#include "screens/login_screen.h"
#include "shell/top_bar.h"
#include "support/ui_fixture.h"
#include "widgets/stat_card.h"
#include "widgets/widget_test_util.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QStackedWidget>

#include <thread>

namespace orv::test {
namespace {

// The fixture only points the application at its own service. Signing in is left to the test,
// because that is what it examines.
class SignInDashboardTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        ApiConfig::setBaseUrlForTesting(service.baseUrl());
    }

    StandInService service;
};

TEST_F(SignInDashboardTest, SignInSeeTheFiguresSignOut)
{
    OrvantaErpApp root;
    root.resize(1280, 720);
    root.show();
    Router& router = root.router();
    ASSERT_EQ(router.location(), kLoginPath);
    auto* login = qobject_cast<LoginScreen*>(router.loginScreen());
    ASSERT_NE(login, nullptr);
    ASSERT_TRUE(login->isVisible());

    shoot(root, QStringLiteral("sign_in"));

    // The wrong password first.
    login->emailField()->setText(QString::fromStdString(kEmail));
    login->passwordField()->setText(QStringLiteral("not-the-password"));
    login->submit();
    // A refused sign-in leaves the location as it was, so the end of the request is awaited
    // instead of a change of route.
    ASSERT_TRUE(spinUntil([&] { return !login->isSigningIn(); }));
    EXPECT_EQ(login->errorText(), QStringLiteral("Invalid email or password"));
    EXPECT_EQ(router.location(), kLoginPath);
    shoot(root, QStringLiteral("sign_in_refused"));

    // The address is typed with spaces around it on purpose: the sign-in succeeds only if they are
    // removed before the account is looked up.
    login->emailField()->setText(QStringLiteral("  ") + QString::fromStdString(kEmail) + QStringLiteral(" "));
    login->passwordField()->setText(QString::fromStdString(kPassword));
    login->submit();
    ASSERT_TRUE(spinUntil([&] { return router.location() == QStringLiteral("/"); }));
    // The window here comes from the base fixture and records what is asked of it, which is how
    // the size changes can be checked at sign-in and sign-out.
    EXPECT_TRUE(window->isMaximized());

    auto* dashboard = qobject_cast<DashboardScreen*>(router.branches()->branch(0));
    ASSERT_NE(dashboard, nullptr);
    // Figures and recent activity each have their own look, so one may be ready while the other is
    // not; both are read below.
    ASSERT_TRUE(spinUntil([&] {
        return dashboard->figuresLook() == DashboardScreen::Look::Value &&
               dashboard->activityLook() == DashboardScreen::Look::Value;
    }));
    const QList<StatCard*> cards = dashboard->statCards();
    ASSERT_EQ(cards.size(), 4);
    // The cards are checked by position: an amount in shillings first, with the product and
    // category counts at 2 and 3. Reordering the cards means changing these indexes.
    EXPECT_TRUE(cards[0]->value().startsWith(QStringLiteral("Ksh ")));
    EXPECT_EQ(cards[2]->value(), QString::number(service.data().products.size()));
    EXPECT_EQ(cards[3]->value(), QString::number(service.data().categories.size()));
    const auto rows = dashboard->activityRows();
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_EQ(rows.front().description,
              QString::fromStdString(service.data().activities.front()["description"].get<std::string>()));

    shoot(root, QStringLiteral("dashboard"));
    router.go(QStringLiteral("/sales"));
    shoot(root, QStringLiteral("sales"));
    // Back to the dashboard, whose top bar is used for signing out.
    router.go(QStringLiteral("/"));

    // Sign out through the user menu's entry.
    auto* topBar = dashboard->findChild<AppTopBar*>();
    ASSERT_NE(topBar, nullptr);
    // Forgets the calls made while signing in, so the list compared below holds only those from
    // signing out.
    window->clearCalls();
    topBar->choose(QStringLiteral("logout"));
    ASSERT_TRUE(spinUntil([&] { return router.location() == kLoginPath && router.loginScreen(); }));
    // Centring is the last of the three expected calls, so once it is recorded the whole sequence
    // can be compared, order included.
    ASSERT_TRUE(spinUntil([&] { return window->called(QStringLiteral("center")); }));
    EXPECT_EQ(window->calls(), (QStringList{"unmaximize", "setSize 1100x680", "center"}));
    EXPECT_FALSE(appState().auth.isSignedIn());
    // The login screen is fetched again instead of reusing the earlier pointer, which may no
    // longer be valid after the sign-in. Its address field must not keep what was typed before.
    auto* again = qobject_cast<LoginScreen*>(router.loginScreen());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(router.view()->currentWidget(), again);
    EXPECT_TRUE(again->emailField()->text().isEmpty());
}

} // namespace
} // namespace orv::test

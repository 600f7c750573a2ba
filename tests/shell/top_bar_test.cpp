// The top bar: the date, the bell, the user and the menu, and the sign-out sequence through the
// window controller, also when the shell holding the bar goes away while it runs.
#include "shell/top_bar.h"

#include "core/clock.h"
#include "shell/sidebar.h"
#include "support/find_named.h"
#include "support/ui_fixture.h"
#include "widgets/message_bar.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QPointer>

namespace orv::test {
namespace {

// A credential store whose removals fail, so signing out cannot clear the session.
class StuckCredentialStore final : public CredentialStore {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override { co_return m_inner.value(key); }
    QCoro::Task<void> write(QString key, QString secret) override
    {
        m_inner.insert(key, secret);
        co_return;
    }
    QCoro::Task<void> remove(QString) override
    {
        throw CredentialStoreError(false, "the keyring is locked");
        co_return;
    }

private:
    QHash<QString, QString> m_inner;
};

class TopBarTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        serveDashboard(figures());
    }
    void TearDown() override
    {
        clock::setSource(nullptr);
        UiTest::TearDown();
    }
};

TEST(TopBarFormat, DateAndBadge)
{
    EXPECT_EQ(AppTopBar::dateText(QDate(2025, 3, 3)), QStringLiteral("Monday, 3 March 2025"));
    EXPECT_EQ(AppTopBar::dateText(QDate(2026, 12, 15)), QStringLiteral("Tuesday, 15 December 2026"));
    const struct {
        std::int64_t unread;
        const char* badge;
    } cases[] = {{0, ""}, {5, "5"}, {99, "99"}, {100, "99+"}, {250, "99+"}};
    for (const auto& c : cases)
        EXPECT_EQ(AppTopBar::badgeText(c.unread), QString::fromUtf8(c.badge)) << c.unread;
}

TEST_F(TopBarTest, ShowsTodayTheUserAndTheUnreadCount)
{
    // 3 March 2025, 10:00 UTC.
    clock::setSource([] { return std::int64_t(1740996000) * 1000000; });
    startSignedIn();
    serveDashboard(figures(5));
    AppTopBar bar(QStringLiteral("Inbox"));
    EXPECT_EQ(bar.title(), QStringLiteral("Inbox"));
    EXPECT_EQ(bar.shownDate(), QStringLiteral("Monday, 3 March 2025"));
    EXPECT_EQ(bar.shownName(), QStringLiteral("Amina Otieno"));
    EXPECT_EQ(bar.shownEmail(), QStringLiteral("amina@duka.co.ke"));
    EXPECT_EQ(bar.shownInitials(), QStringLiteral("AO"));
    EXPECT_EQ(bar.shownBadge(), QString());
    Subscription watch = appState().dashboardProvider.subscribe([] {});
    ASSERT_TRUE(spinUntil([&] { return bar.shownBadge() == QStringLiteral("5"); }));
    // The search box is a picture: it never takes the focus.
    EXPECT_EQ(test::named<QWidget>(&bar, "topBarSearch")->focusPolicy(), Qt::NoFocus);
}

TEST_F(TopBarTest, FitsBesideTheSidebarInTheSmallestWindow)
{
    // The longest date of the year and a long name still leave the window at its minimum width.
    clock::setSource([] { return std::int64_t(1790769600) * 1000000; }); // Wednesday, 30 September 2026
    AuthState s = *sessionFor(QStringLiteral("tok-1"));
    s.user.firstName = QStringLiteral("Wanjiku Nyambura Kamau");
    s.user.lastName = QStringLiteral("Mwangi-Odhiambo");
    s.user.email = QStringLiteral("wanjiku.nyambura.kamau@duka-supermarket.co.ke");
    await(AuthStorage::save(std::make_shared<const AuthState>(s)));
    AppState::resetForTesting();
    serveDashboard(figures(250));
    AppTopBar bar(QStringLiteral("Dashboard"));
    ASSERT_EQ(bar.shownDate(), QStringLiteral("Wednesday, 30 September 2026"));
    EXPECT_LE(bar.minimumSizeHint().width(), 900 - AppSidebar::kWidth);
}

TEST_F(TopBarTest, IsSixtyTwoPixelsHighWithItsDividerAndHoldsEveryControl)
{
    startSignedIn();
    AppTopBar bar(QStringLiteral("Products"));
    bar.resize(1100, 200);
    bar.show();
    EXPECT_EQ(bar.height(), 62);
    const QImage img = bar.grab().toImage();
    EXPECT_EQ(QColor(img.pixel(500, 61)), theme::border);
    // Nothing is cut at the top or bottom edge, and nothing covers the divider.
    for (QWidget* child : bar.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!child->isVisible())
            continue;
        EXPECT_GE(child->geometry().top(), 0) << child->objectName().toStdString();
        EXPECT_LE(child->geometry().bottom(), 60) << child->objectName().toStdString();
    }
}

TEST_F(TopBarTest, MenuListsItsEntriesAndGoesWhereTheyPoint)
{
    RecordingNavigation navigation(QStringLiteral("/users"));
    AppTopBar bar(QStringLiteral("Users"));
    std::unique_ptr<QMenu> menu(bar.buildUserMenu(nullptr));
    QStringList entries;
    for (QAction* a : menu->actions())
        entries << (a->isSeparator() ? QStringLiteral("-") : a->text() + QLatin1Char(':') + a->data().toString());
    EXPECT_EQ(entries, (QStringList{"My Account:", "-", "Profile:profile", "Settings:settings", "-", "Logout:logout"}));
    EXPECT_FALSE(menu->actions().first()->isEnabled());

    menu->actions()[2]->trigger(); // Profile, with the users screen already open
    menu->actions()[3]->trigger();
    EXPECT_EQ(navigation.gone, (QStringList{"/users?tab=1", "/settings"}));
}

TEST_F(TopBarTest, LogoutSignsOutResizesCentresAndGoesToSignIn)
{
    startSignedIn();
    RecordingNavigation navigation(QStringLiteral("/sales"));
    AppTopBar bar(QStringLiteral("Sales"));
    window->maximize();
    window->clearCalls();
    bool finished = false;
    QObject::connect(&bar, &AppTopBar::logoutFinished, [&](bool ok) { finished = ok; });

    bar.choose(QStringLiteral("logout"));

    ASSERT_TRUE(spinUntil([&] { return finished; }));
    EXPECT_FALSE(appState().auth.isSignedIn());
    EXPECT_EQ(AuthStorage::current(), nullptr);
    // The maximised state is left first: a resize alone would drop it unannounced.
    EXPECT_EQ(window->calls(), (QStringList{"unmaximize", "setSize 1100x680", "center"}));
    EXPECT_FALSE(window->isMaximized());
    EXPECT_EQ(navigation.gone, QStringList{kLoginPath});
    EXPECT_EQ(server.requestCount(), server.requestCount("GET", "/dashboard-analytics") +
                                         server.requestCount("GET", "/activities")); // no sign-out call
}

TEST_F(TopBarTest, LogoutFinishesWhenTheBarGoesAwayMeanwhile)
{
    startSignedIn();
    RecordingNavigation navigation(QStringLiteral("/"));
    auto* bar = new AppTopBar(QStringLiteral("Dashboard"));
    QPointer<AppTopBar> guard(bar);
    window->clearCalls();
    // Signing out refreshes the router, which discards the shell and this bar with it.
    Subscription drop = appState().routerRefresh.subscribe([&] { delete guard.data(); });

    bar->choose(QStringLiteral("logout"));

    ASSERT_TRUE(spinUntil([&] { return window->called(QStringLiteral("center")); }));
    EXPECT_TRUE(guard.isNull());
    EXPECT_EQ(window->calls(), (QStringList{"setSize 1100x680", "center"}));
    EXPECT_TRUE(navigation.gone.isEmpty()); // the bar is no longer part of the interface
    EXPECT_FALSE(appState().auth.isSignedIn());
}

TEST_F(TopBarTest, FailedLogoutSaysSoAndKeepsTheWindow)
{
    AuthStorage::setCredentialStoreForTesting(std::make_shared<StuckCredentialStore>());
    startSignedIn();
    RecordingNavigation navigation(QStringLiteral("/"));
    QWidget host;
    host.resize(1280, 720);
    auto* bar = new AppTopBar(QStringLiteral("Dashboard"), &host);
    host.show();
    window->clearCalls();
    std::optional<bool> result;
    QObject::connect(bar, &AppTopBar::logoutFinished, [&](bool ok) { result = ok; });

    bar->choose(QStringLiteral("logout"));

    ASSERT_TRUE(spinUntil([&] { return result.has_value(); }));
    EXPECT_FALSE(*result);
    EXPECT_TRUE(appState().auth.isSignedIn());
    EXPECT_TRUE(window->calls().isEmpty());
    EXPECT_TRUE(navigation.gone.isEmpty());
    MessageBar* message = MessageBar::current(&host);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->kind(), MessageKind::Error);
    EXPECT_EQ(message->text(), QStringLiteral("Failed to sign out: the keyring is locked"));
}

} // namespace
} // namespace orv::test

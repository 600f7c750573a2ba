// The dashboard: the four looks of the figures row, the cards' texts, the activity card's
// states and dot colours, the quick actions, and the two queries failing independently.
#include "screens/dashboard_screen.h"

#include "core/clock.h"
#include "support/ui_fixture.h"
#include "widgets/stat_card.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLabel>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>

namespace orv::test {
namespace {

using Look = DashboardScreen::Look;

// Signs in before each test and opens the screen only when the test asks, so replies, cache and
// clock can be set up first. The usual path is to set the replies, call open(), wait for
// settledBoth() and then read the looks, cards and rows through the screen's accessors.
class DashboardScreenTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        startSignedIn();
    }
    // The screen goes first, while the clock and the fixture it may still use are in place. The
    // clock source is taken back so that a fixed time does not reach the next test.
    void TearDown() override
    {
        screen.reset();
        clock::setSource(nullptr);
        UiTest::TearDown();
    }

    // Builds the screen without waiting for it or showing it, so a test can look at the loading
    // state; those that measure sizes call show() themselves. The screen stays owned by the
    // fixture.
    DashboardScreen& open()
    {
        screen = std::make_unique<DashboardScreen>();
        return *screen;
    }
    // Neither query is loading any more. A failed or an empty result counts as settled too, so the
    // look itself still needs its own check. It reads `screen`, so open() comes first.
    bool settledBoth() const
    {
        return screen->figuresLook() != Look::Loading && screen->activityLook() != Look::Loading;
    }

    // Records in `gone`, in order, the routes the screen asks for.
    RecordingNavigation navigation;
    std::unique_ptr<DashboardScreen> screen;
};

TEST_F(DashboardScreenTest, ShowsLoadingBoxesUntilTheFiguresArrive)
{
    // Both replies are held back 300 ms, so the look after 50 ms must still find both parts
    // loading.
    server.on("GET", "/dashboard-analytics", Reply::json(figures()).after(std::chrono::milliseconds(300)));
    server.on("GET", "/activities", Reply::json(Json{{"activities", Json::array()}}).after(std::chrono::milliseconds(300)));
    DashboardScreen& s = open();
    spinFor(std::chrono::milliseconds(50));
    EXPECT_EQ(s.figuresLook(), Look::Loading);
    EXPECT_EQ(s.activityLook(), Look::Loading);
    // The boxes shown while loading are not stat cards, so the list stays empty until there are
    // figures.
    EXPECT_TRUE(s.statCards().isEmpty());
    ASSERT_TRUE(spinUntil([&] { return settledBoth(); }));
    EXPECT_EQ(s.figuresLook(), Look::Value);
}

TEST_F(DashboardScreenTest, CardsShowMoneyAndUngroupedCounts)
{
    serveDashboard(figures());
    DashboardScreen& s = open();
    ASSERT_TRUE(spinUntil([&] { return settledBoth(); }));
    ASSERT_EQ(s.figuresLook(), Look::Value);
    const QList<StatCard*> cards = s.statCards();
    ASSERT_EQ(cards.size(), 4);
    // Money has a thousands separator and two decimals; a plain count has neither, so 12500 is not
    // "12,500".
    const struct {
        const char* title;
        const char* value;
        const char* subtitle;
    } expected[] = {
        {"Today's Sales", "Ksh 1,250.50", "3 transaction(s) today"},
        {"This Month's Sales", "Ksh 98,765.25", "41 transaction(s) this month"},
        {"Total Products", "12500", "Products in catalogue"},
        {"Total Categories", "14", "Product categories"},
    };
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(cards[i]->title(), QString::fromUtf8(expected[i].title));
        EXPECT_EQ(cards[i]->value(), QString::fromUtf8(expected[i].value));
        EXPECT_EQ(cards[i]->subtitle(), QString::fromUtf8(expected[i].subtitle));
    }
}

// Uses an amount in the tens of millions, as a wide text is what would push the cards past the
// space they have.
TEST_F(DashboardScreenTest, FitsBesideTheSidebarInTheSmallestWindow)
{
    Json f = figures();
    f["sales_this_month"] = Json{{"count", 4120}, {"total", 12345678.9}};
    serveDashboard(f);
    DashboardScreen& s = open();
    ASSERT_TRUE(spinUntil([&] { return settledBoth(); }));
    // The figures go two by two rather than push the window wider than its minimum.
    EXPECT_LE(s.minimumSizeHint().width(), 900 - 256);
    // 900 - 256 leaves 644 pixels of width for the screen.
    s.resize(900 - 256, 560);
    s.show();
    // Runs the pending layout, without which the widths below could be those from before the
    // resize.
    QCoreApplication::processEvents();
    const QList<StatCard*> cards = s.statCards();
    ASSERT_EQ(cards.size(), 4);
    // No card may be squeezed below the width its own content asks for.
    for (StatCard* card : cards)
        EXPECT_GE(card->width(), card->minimumSizeHint().width()) << card->title().toStdString();
}

TEST_F(DashboardScreenTest, NoScrollRangeWhenEverythingFits)
{
    DashboardScreen& s = open();
    ASSERT_TRUE(spinUntil([&] { return settledBoth(); }));
    // Beside the sidebar, between the title bar and the status bar of a 1280 x 720 window.
    s.resize(1280 - 256, 720 - 38 - 28);
    s.show();
    settle();
    auto* scroll = s.findChild<QScrollArea*>(QStringLiteral("dashboardScroll"));
    ASSERT_NE(scroll, nullptr);
    // What the content needs at the width it really has. Wrapped text grows taller as it gets
    // narrower, so the plain size hint would not do.
    const int needed = scroll->widget()->layout()->totalHeightForWidth(scroll->viewport()->width());
    // A condition for the rest of the test: if the content were too tall, a scroll range would be
    // right.
    ASSERT_LE(needed, scroll->viewport()->height()); // the content does fit
    EXPECT_EQ(scroll->verticalScrollBar()->maximum(), 0);
    // The content is also stretched to fill the viewport, not just left shorter than it.
    EXPECT_EQ(scroll->widget()->height(), scroll->viewport()->height());
}

TEST_F(DashboardScreenTest, LongFailureShowsWholeInTheSmallestWindow)
{
    // Long enough to need several lines at a width of 644 pixels.
    const std::string reason =
        "The analytics service is being upgraded and will be back shortly; figures for today and this month cannot "
        "be read until then, so please try again in a few minutes.";
    server.on("GET", "/dashboard-analytics", Reply::json(Json{{"message", reason}}, 500));
    DashboardScreen& s = open();
    ASSERT_TRUE(spinUntil([&] { return settledBoth(); }));
    s.resize(900 - 256, 600 - 38 - 28);
    s.show();
    settle();
    auto* text = s.findChild<QLabel*>(QStringLiteral("dashboardErrorText"));
    auto* scroll = s.findChild<QScrollArea*>(QStringLiteral("dashboardScroll"));
    ASSERT_NE(text, nullptr);
    // At least two lines high shows that the label wraps instead of staying on one line.
    EXPECT_GE(text->height(), 2 * text->fontMetrics().lineSpacing());
    // Measured against the scrolled content and not the viewport, so text that has to be scrolled
    // to still counts as shown.
    EXPECT_TRUE(showsWholeText(text, scroll->widget()));
}

TEST_F(DashboardScreenTest, OneSaleStillReadsTransactions)
{
    Json f = figures();
    // A count of 1 keeps the fixed "(s)" wording, and the whole number 80 still gets two decimals.
    f["sales_today"] = Json{{"count", 1}, {"total", 80}};
    serveDashboard(f);
    DashboardScreen& s = open();
    ASSERT_TRUE(spinUntil([&] { return settledBoth(); }));
    EXPECT_EQ(s.statCards()[0]->subtitle(), QStringLiteral("1 transaction(s) today"));
    EXPECT_EQ(s.statCards()[0]->value(), QStringLiteral("Ksh 80.00"));
}

// The two queries stand apart: the figures row shows its banner, with the server's message after a
// fixed prefix, and the activity card still fills.
TEST_F(DashboardScreenTest, FailedFiguresShowTheBannerWhileTheActivityWorks)
{
    server.on("GET", "/dashboard-analytics", Reply::json(Json{{"message", "Analytics are down"}}, 500));
    server.on("GET", "/activities",
              Reply::json(Json{{"activities", Json::array({Json{{"activity_type", "SALE_CREATED"},
                                                                 {"description", "Sale #7 completed"},
                                                                 {"created_at", "2026-12-15T09:00:00Z"}}})}}));
    DashboardScreen& s = open();
    ASSERT_TRUE(spinUntil([&] { return settledBoth(); }));
    EXPECT_EQ(s.figuresLook(), Look::Failed);
    EXPECT_EQ(s.figuresError(), QStringLiteral("Failed to load dashboard data: Analytics are down"));
    EXPECT_TRUE(s.statCards().isEmpty());
    EXPECT_EQ(s.activityLook(), Look::Value);
    ASSERT_EQ(s.activityRows().size(), 1);
}

TEST_F(DashboardScreenTest, FailedActivityShowsItsSentenceWhileTheFiguresStay)
{
    server.on("GET", "/dashboard-analytics", Reply::json(figures()));
    server.on("GET", "/activities", Reply::json(Json{{"message", "nope"}}, 503));
    DashboardScreen& s = open();
    ASSERT_TRUE(spinUntil([&] { return settledBoth(); }));
    EXPECT_EQ(s.figuresLook(), Look::Value);
    EXPECT_EQ(s.activityLook(), Look::Failed);
    // The server's "nope" is not shown here, unlike in the figures' banner, which repeats the
    // message it was given.
    EXPECT_EQ(s.activityMessage(), QStringLiteral("Could not load activity."));
}

TEST_F(DashboardScreenTest, OfflineShowsTheCachedFigures)
{
    // A reply cached earlier, then the server fails.
    Json cached = figures();
    // Sets the cached figures apart from the usual ones, so a 77 on the card can only have come
    // from the cache.
    cached["total_products"] = 77;
    // The write has to be finished before the screen opens, or its fallback could find nothing.
    await(DbService::cacheAnalytics(cached));
    server.on("GET", "/dashboard-analytics", Reply::json(Json{{"message", "Bad gateway"}}, 502));
    server.on("GET", "/activities", Reply::json(Json{{"activities", Json::array()}}));
    DashboardScreen& s = open();
    ASSERT_TRUE(spinUntil([&] { return settledBoth(); }));
    // The failed request does not show: with a cached copy the look is Value, not Failed.
    ASSERT_EQ(s.figuresLook(), Look::Value);
    EXPECT_EQ(s.statCards()[2]->value(), QStringLiteral("77"));
    EXPECT_EQ(s.activityLook(), Look::Empty);
    EXPECT_EQ(s.activityMessage(), QStringLiteral("No recent activity."));
}

TEST_F(DashboardScreenTest, ActivityRowsKeepTheOrderWithDotsAndRelativeTimes)
{
    // Now: 15 December 2026, 12:00 UTC.
    clock::setSource([] { return std::int64_t(1797336000) * 1000000; });
    // Counted back from 12:00: 11:59:30 is under a minute, 11:55 is 5 minutes, 09:00 is 3 hours,
    // and noon on the 13th is 48 hours, so 2 days.
    const struct {
        const char* type;
        const char* at;
        QColor dot;
        const char* ago;
    } cases[] = {
        {"SALE_CREATED", "2026-12-15T11:59:30Z", QColor(0x16, 0xA3, 0x4A), "Just now"},
        {"CREDIT_NOTE_CREATED", "2026-12-15T11:55:00Z", QColor(0x15, 0x80, 0x3D), "5m ago"},
        {"PURCHASE_CREATED", "2026-12-15T09:00:00Z", QColor(0x25, 0x63, 0xEB), "3h ago"},
        {"PRODUCT_CREATED", "2026-12-13T12:00:00Z", QColor(0x93, 0x33, 0xEA), "2d ago"},
        {"PRODUCT_UPDATED", "2026-12-13T12:00:00Z", QColor(0x93, 0x33, 0xEA), "2d ago"},
        {"sale_created", "2026-12-13T12:00:00Z", QColor(0x6B, 0x76, 0x70), "2d ago"}, // compared exactly
        {"", "2026-12-13T12:00:00Z", QColor(0x6B, 0x76, 0x70), "2d ago"},
        {"SALE_CREATED", nullptr, QColor(0x16, 0xA3, 0x4A), "\u2014"}, // sent without its time
    };
    Json list = Json::array();
    for (const auto& c : cases) {
        // The tags around the type must come out as typed, which shows that the description is not
        // read as markup.
        list.push_back(Json{{"activity_type", c.type}, {"description", std::string("<b>") + c.type + "</b>"}});
        // A null time leaves the key out altogether instead of sending a null value.
        if (c.at)
            list.back()["created_at"] = c.at;
    }
    serveDashboard(figures(), list);
    DashboardScreen& s = open();
    ASSERT_TRUE(spinUntil([&] { return settledBoth(); }));
    const auto rows = s.activityRows();
    // Stops on a wrong count, since the loop below uses one index for both lists. Row i is held
    // against case i, so a change of order would show up too.
    ASSERT_EQ(rows.size(), int(std::size(cases)));
    for (int i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].description, QStringLiteral("<b>%1</b>").arg(QString::fromUtf8(cases[i].type))); // as text
        EXPECT_EQ(rows[i].dot, cases[i].dot) << cases[i].type;
        EXPECT_EQ(rows[i].timeAgo, QString::fromUtf8(cases[i].ago)) << cases[i].type;
    }
    // Server text is never read as markup.
    for (const QLabel* label : s.findChildren<QLabel*>())
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
}

TEST_F(DashboardScreenTest, QuickActionsGoToThePointOfSaleAndInventory)
{
    serveDashboard(figures());
    DashboardScreen& s = open();
    // A tab other than the one a tile might choose, set beforehand so that a change made by either
    // inventory tile would be noticed.
    appState().inventorySectionProvider.set(QStringLiteral("colors"));
    for (const char* title : {"New Sale", "Manage Products", "Stock Management"})
        static_cast<QAbstractButton*>(s.quickAction(QString::fromUtf8(title)))->click();
    // Three clicks give three routes in the same order; the two inventory tiles share one.
    EXPECT_EQ(navigation.gone, (QStringList{"/pos", "/inventory", "/inventory"}));
    // Neither inventory tile chooses a tab.
    EXPECT_EQ(appState().inventorySectionProvider.get(), QStringLiteral("colors"));
}

} // namespace
} // namespace orv::test

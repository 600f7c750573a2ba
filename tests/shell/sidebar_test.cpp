// The sidebar: which row is current, how groups open and shut, the sub-items writing their
// module's section, the Inbox badge and the dashboard refresh.
#include "shell/sidebar.h"

#include "support/find_named.h"
#include "support/ui_fixture.h"
#include "widgets/shortcuts_dialog.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QEnterEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace orv::test {
namespace {

// Runs the sidebar against a RecordingNavigation, which notes where it is told to go, and checks
// the link both ways: a change of location updates rows and groups, and a click writes state or
// navigates. Section choices and the unread count live in the shared AppState and not in the
// widget, so tests read and set them there. The hover tests need a shown, active window and a real
// pointer position, which showInWindow and hoverOver arrange; several others work on a sidebar
// that is never shown.
class SidebarTest : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        serveDashboard(figures());
        // An empty list is enough; without this route a request for the activities would get the
        // server's 404.
        server.on("GET", "/activities", Reply::json(Json{{"activities", Json::array()}}));
    }

    // A sidebar filling a shown, active window of the given size.
    static AppSidebar* showInWindow(QWidget& window, RecordingNavigation& navigation, QSize size)
    {
        window.resize(size);
        // The window owns the sidebar. Callers declare the navigation before the window, so the
        // sidebar is destroyed before the navigation it was given.
        auto* sidebar = new AppSidebar(navigation, &window);
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(sidebar);
        window.show();
        // Not an ASSERT, because those return without a value and this function has to return the
        // sidebar.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        return sidebar;
    }

    // Puts the pointer on the button's centre and tells it so; whether it now shows hovered.
    static bool hoverOver(SidebarButton* button)
    {
        const QPoint centre = button->rect().center();
        // Both halves are needed: the real pointer position, which can be read back later through
        // QCursor::pos, and an enter event sent straight to the button, so the test need not wait
        // for the window system to deliver one.
        QCursor::setPos(button->mapToGlobal(centre));
        // An enter event carries the same point in the button's, the window's and the screen's
        // coordinates.
        QEnterEvent enter(centre, button->mapTo(button->window(), centre), button->mapToGlobal(centre));
        QCoreApplication::sendEvent(button, &enter);
        return button->isHovered();
    }

    // The label of every plain row or group that shows as current.
    static QStringList activeItems(const AppSidebar& sidebar)
    {
        QStringList out;
        for (const NavItem& item : AppSidebar::items()) {
            // Either lookup can give null for a label, so both kinds are tried and checked before
            // use.
            if (auto* r = sidebar.row(item.label); r && r->isActive())
                out << item.label;
            if (auto* g = sidebar.group(item.label); g && g->isActive())
                out << item.label;
        }
        return out;
    }
};

TEST_F(SidebarTest, ListsTheModulesInBranchOrderWithTheirSlugs)
{
    QStringList paths;
    for (const NavItem& item : AppSidebar::items())
        paths << item.path;
    // The order matters because goBranch takes an index: in the tests below 2 is Inventory and 3
    // is Sales.
    EXPECT_EQ(paths, kBranchPaths);

    struct Group {
        QString label;
        QStringList slugs;
        // Compared by address, so sectionFor has to hand out the very cell of the shared state and
        // not one with an equal value.
        StateCell<QString>* section;
    };
    AppState& s = appState();
    const Group groups[] = {
        {"Inventory", {"products", "categories", "colors", "stock", "suppliers", "purchases", "stock-movements"},
         &s.inventorySectionProvider},
        {"Sales", {"make-sale", "invoices", "credit-notes", "quotations", "delivery-notes"}, &s.salesSectionProvider},
        {"Customers", {"customers", "add", "logins", "orders"}, &s.customersSectionProvider},
        {"Expenses", {"new", "all", "reports", "types"}, &s.expensesSectionProvider},
        {"Accounts", {"journal-entries", "trial-balance", "profit-loss", "balance-sheet", "chart"},
         &s.accountsSectionProvider},
        {"Reports", {"sales", "inventory", "financial", "top-products"}, &s.reportsSectionProvider},
    };
    for (const Group& g : groups) {
        auto it = std::find_if(AppSidebar::items().begin(), AppSidebar::items().end(),
                               [&](const NavItem& i) { return i.label == g.label; });
        // Fatal, because the iterator is dereferenced right after.
        ASSERT_NE(it, AppSidebar::items().end()) << g.label.toStdString();
        QStringList slugs;
        for (const NavSubItem& sub : it->subItems)
            slugs << sub.slug;
        // A slug is the value a click writes into the section cell, so both spelling and order are
        // pinned here.
        EXPECT_EQ(slugs, g.slugs) << g.label.toStdString();
        EXPECT_EQ(&AppSidebar::sectionFor(it->path), g.section) << g.label.toStdString();
    }
    // Any other path falls back to the inventory section.
    EXPECT_EQ(&AppSidebar::sectionFor(QStringLiteral("/pos")), &s.inventorySectionProvider);
}

TEST_F(SidebarTest, HighlightsTheModuleOfTheCurrentLocation)
{
    // The location with ?tab=1 still counts as Users, so the query plays no part in the match.
    const struct {
        const char* location;
        QStringList active;
    } cases[] = {
        {"/", {"Dashboard"}},
        {"/pos", {"POS"}}, // "/" is compared exactly, so the dashboard is not current here
        {"/users?tab=1", {"Users"}},
        {"/sales", {"Sales"}},
        {"/inbox", {"Inbox"}},
        {"/settings", {"Settings"}},
    };
    RecordingNavigation navigation;
    // One sidebar serves all the cases, so each change of location must also clear the row that
    // was current before; a leftover would show up as a second label.
    AppSidebar sidebar(navigation);
    for (const auto& c : cases) {
        navigation.setLocation(QString::fromUtf8(c.location));
        EXPECT_EQ(activeItems(sidebar), c.active) << c.location;
    }
    EXPECT_TRUE(AppSidebar::isActive(QStringLiteral("/"), QStringLiteral("/")));
    EXPECT_FALSE(AppSidebar::isActive(QStringLiteral("/"), QStringLiteral("/pos")));
}

TEST_F(SidebarTest, InboxBadgeShowsTheUnreadCountUpTo99)
{
    // No badge at 0, the number itself up to 99, and from 100 on the capped text, so 100 and 250
    // look the same.
    const struct {
        std::int64_t unread;
        const char* badge;
    } cases[] = {{0, ""}, {7, "7"}, {99, "99"}, {100, "99+"}, {250, "99+"}};
    RecordingNavigation navigation;
    AppSidebar sidebar(navigation);
    for (const auto& c : cases) {
        // The new figures are scripted before the invalidation, since the fetch it leads to would
        // otherwise bring back the old count.
        serveDashboard(figures(c.unread));
        appState().dashboardProvider.invalidate();
        // Waiting for the count alone could end too early: in the first case it may be 0 before
        // any reply has come, hence the check that loading is over too.
        ASSERT_TRUE(spinUntil([&] { return appState().unreadMessagesCountProvider.get() == c.unread &&
                                           !appState().dashboardProvider.get().isLoading(); }));
        EXPECT_EQ(sidebar.row(QStringLiteral("Inbox"))->badgeText(), QString::fromUtf8(c.badge)) << c.unread;
        // Only the Inbox row carries one.
        EXPECT_TRUE(sidebar.row(QStringLiteral("Users"))->badgeText().isEmpty());
    }
}

TEST_F(SidebarTest, SubItemWritesItsSlugThenGoesToTheModule)
{
    // Starts on the module itself, which has its group open from the outset and shows that a
    // sub-item navigates even when its module is already current.
    RecordingNavigation navigation(QStringLiteral("/expenses"));
    AppSidebar sidebar(navigation);
    SidebarGroup* expenses = sidebar.group(QStringLiteral("Expenses"));
    ASSERT_TRUE(expenses->isExpanded());
    // Filled in by the handler at the moment the location changes, and left empty if that signal
    // never comes, so the comparison below checks the order as well as the value.
    std::optional<QString> sectionWhenNavigating;
    QObject::connect(&navigation, &Navigation::locationChanged, &sidebar,
                     [&] { sectionWhenNavigating = appState().expensesSectionProvider.get(); });

    expenses->subRow(QStringLiteral("Expense Types"))->click();

    EXPECT_EQ(appState().expensesSectionProvider.get(), QStringLiteral("types"));
    EXPECT_EQ(sectionWhenNavigating, QStringLiteral("types")); // written before navigating
    EXPECT_EQ(navigation.gone, QStringList{QStringLiteral("/expenses")});
    // The move is made by path and not as a branch switch.
    EXPECT_TRUE(navigation.branches.isEmpty());
    // The selected sub-row follows the section, wherever the location is.
    EXPECT_TRUE(expenses->subRow(QStringLiteral("Expense Types"))->isSelected());
    EXPECT_FALSE(expenses->subRow(QStringLiteral("All Expenses"))->isSelected());
    // Set from outside with no click: the mark has to follow the cell, whoever writes it.
    appState().expensesSectionProvider.set(QStringLiteral("all"));
    EXPECT_TRUE(expenses->subRow(QStringLiteral("All Expenses"))->isSelected());
}

TEST_F(SidebarTest, GroupsOpenAndShutWithTheCurrentModule)
{
    RecordingNavigation navigation(QStringLiteral("/sales"));
    AppSidebar sidebar(navigation);
    SidebarGroup* sales = sidebar.group(QStringLiteral("Sales"));
    SidebarGroup* inventory = sidebar.group(QStringLiteral("Inventory"));
    EXPECT_TRUE(sales->isExpanded());
    EXPECT_FALSE(inventory->isExpanded());

    // The current group's header only folds and unfolds it.
    test::named<SidebarGroupHeader>(sales, "sidebarGroupHeader")->click();
    EXPECT_FALSE(sales->isExpanded());
    test::named<SidebarGroupHeader>(sales, "sidebarGroupHeader")->click();
    EXPECT_TRUE(sales->isExpanded());
    EXPECT_TRUE(navigation.gone.isEmpty());

    // Another module becoming current by any means (here a branch switch) shuts it.
    navigation.goBranch(2);
    EXPECT_FALSE(sales->isExpanded());
    EXPECT_TRUE(inventory->isExpanded());

    // An inactive group's header opens it and goes to its module.
    test::named<SidebarGroupHeader>(sidebar.group(QStringLiteral("Customers")), "sidebarGroupHeader")->click();
    // The earlier goBranch left nothing in gone, so this one path comes from the header click
    // alone.
    EXPECT_EQ(navigation.gone, QStringList{QStringLiteral("/customers")});
    EXPECT_TRUE(sidebar.group(QStringLiteral("Customers"))->isExpanded());
    // Inventory, opened by the branch switch above, is shut in its turn.
    EXPECT_FALSE(inventory->isExpanded());
}

TEST_F(SidebarTest, PlainRowsGoToTheirPath)
{
    RecordingNavigation navigation;
    AppSidebar sidebar(navigation);
    sidebar.row(QStringLiteral("POS"))->click();
    sidebar.row(QStringLiteral("Users"))->click();
    // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(navigation.gone, (QStringList{QStringLiteral("/pos"), QStringLiteral("/users")}));
}

TEST_F(SidebarTest, DashboardFetchesItsFiguresAndActivityAgainEvenWhenCurrent)
{
    RecordingNavigation navigation;
    AppSidebar sidebar(navigation);
    // Keep both queries watched, as the dashboard screen does.
    Subscription figuresWatch = appState().dashboardProvider.subscribe([] {});
    Subscription activityWatch = appState().activitiesProvider.subscribe([] {});
    // Both first fetches must be over before the counts are taken, or one still on its way would
    // pass for the refresh.
    ASSERT_TRUE(spinUntil([&] { return settled(appState().dashboardProvider) && settled(appState().activitiesProvider); }));
    const int dashboards = server.requestCount("GET", "/dashboard-analytics");
    const int activities = server.requestCount("GET", "/activities");

    sidebar.row(QStringLiteral("Dashboard"))->click();

    EXPECT_EQ(navigation.gone, QStringList{QStringLiteral("/")});
    // The requests go out asynchronously, so the counts are polled until each is one above its
    // value before the click.
    ASSERT_TRUE(spinUntil([&] {
        return server.requestCount("GET", "/dashboard-analytics") == dashboards + 1 &&
               server.requestCount("GET", "/activities") == activities + 1;
    }));
}

TEST_F(SidebarTest, NoHoverStaysOnARowThePointerLeftUnseen)
{
    RecordingNavigation navigation;
    QWidget window;
    AppSidebar* sidebar = showInWindow(window, navigation, QSize(400, 800));
    // A point 200 pixels beyond the window's right edge, over none of its rows.
    const QPoint away = window.mapToGlobal(QPoint(window.width() + 200, 10));

    // Another window comes to the front while the pointer rests on the footer, and the pointer
    // leaves while that window is in front: the leave never reaches the footer.
    auto* footer = test::named<SidebarButton>(sidebar, "sidebarShortcuts");
    ASSERT_TRUE(hoverOver(footer));
    {
        QWidget other;
        other.resize(200, 200);
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        // The hover goes as soon as another window is active, although the pointer has not moved
        // yet.
        EXPECT_FALSE(footer->isHovered());
        QCursor::setPos(away);
    }
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The pointer is elsewhere by now, so a hover remembered from before the switch would show up
    // here.
    EXPECT_FALSE(footer->isHovered());

    // Back in front with the pointer still on the row, the hover is back.
    ASSERT_TRUE(hoverOver(footer));
    {
        QWidget other;
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    }
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // The same round trip with the pointer left in place. Together with the case above it shows
    // that the hover on return depends on where the pointer is, not on what was shown before.
    EXPECT_TRUE(footer->isHovered());

    // A sub-row hidden under the pointer (its group shut by a keyboard switch) loses the hover.
    navigation.setLocation(QStringLiteral("/sales"));
    SidebarGroup* sales = sidebar->group(QStringLiteral("Sales"));
    ASSERT_TRUE(sales->isExpanded());
    SidebarSubRow* invoices = sales->subRow(QStringLiteral("Invoices"));
    ASSERT_TRUE(hoverOver(invoices));
    // Index 2 is Inventory, so the Sales group shuts and its sub-row vanishes without the pointer
    // moving.
    navigation.goBranch(2);
    ASSERT_FALSE(sales->isExpanded());
    EXPECT_FALSE(invoices->isHovered());
    QCursor::setPos(away);
    navigation.goBranch(3); // open again, the pointer elsewhere
    ASSERT_TRUE(sales->isExpanded());
    // The row was hidden while the pointer went away, so a hover that had merely been covered up
    // would come back here.
    EXPECT_FALSE(invoices->isHovered());
}

TEST_F(SidebarTest, ScrollingMovesTheHoverToTheRowNowUnderThePointer)
{
    RecordingNavigation navigation;
    QWidget window;
    AppSidebar* sidebar = showInWindow(window, navigation, QSize(260, 420)); // low enough to scroll
    auto* scroll = sidebar->findChild<QScrollArea*>(QStringLiteral("sidebarScroll"));
    ASSERT_NE(scroll, nullptr);
    // setValue clamps to the maximum, so the range must be larger than the 60 pixels scrolled
    // below.
    ASSERT_GT(scroll->verticalScrollBar()->maximum(), 60);

    SidebarRow* first = sidebar->row(QStringLiteral("Dashboard"));
    ASSERT_TRUE(hoverOver(first));

    // The rows move up 60 pixels under a pointer that stays where it is, so no mouse movement
    // tells them about it.
    scroll->verticalScrollBar()->setValue(60); // as a turn of the wheel does
    EXPECT_FALSE(first->isHovered());
    int hovered = 0;
    for (SidebarButton* button : sidebar->findChildren<SidebarButton*>()) {
        // The expected state is worked out from the geometry, with the pointer mapped into each
        // button's own coordinates. Visibility counts too, because a hidden sub-row still has a
        // rectangle.
        const bool under = button->isVisible() && button->rect().contains(button->mapFromGlobal(QCursor::pos()));
        EXPECT_EQ(button->isHovered(), under);
        hovered += button->isHovered() ? 1 : 0;
    }
    // Without this the loop would also pass if the pointer had ended up over no row at all.
    EXPECT_EQ(hovered, 1);
}

TEST_F(SidebarTest, FooterOpensTheShortcutsOverview)
{
    RecordingNavigation navigation;
    QWidget window;
    window.resize(400, 800);
    auto* sidebar = new AppSidebar(navigation, &window);
    window.show();
    test::named<SidebarButton>(sidebar, "sidebarShortcuts")->click();
    // Looked up among the window's descendants, so the dialog has to be parented somewhere below
    // it.
    ShortcutsDialog* dialog = window.findChild<ShortcutsDialog*>();
    ASSERT_NE(dialog, nullptr);
    // click has returned with the dialog still up, so opening it must not block; a dialog run with
    // exec would hold the test at the click until it was closed.
    EXPECT_TRUE(dialog->isVisible());
    dialog->close();
}

} // namespace
} // namespace orv::test

// End to end against the stand-in service: the inbox opens an unread order message, which the
// service then counts as read, and the online orders show their status chips.
#include "stand_in_service.h"

#include "orvanta_erp_app.h"
#include "router.h"
#include "screens/customers/customer_orders_tab.h"
#include "screens/customers/customers_screen.h"
#include "screens/inbox/message_detail.h"
#include "screens/inbox/message_list.h"
#include "screens/inbox/message_tile.h"
#include "screens/inbox/inbox_screen.h"
#include "services/api_client.h"
#include "shell/app_shell.h"
#include "shell/branch_stack.h"
#include "shell/hover_fill.h"
#include "shell/sidebar.h"
#include "support/async.h"
#include "support/find_named.h"
#include "support/ui_fixture.h"
#include "widgets/doc_table.h"
#include "widgets/list_state_view.h"
#include "widgets/tinted_pill.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QWheelEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

namespace orv::test {
namespace {

// The list's parts, found by the names the list kit gives them.
ListStateView* ordersState(QObject* tab) { return named<ListStateView>(tab, QStringLiteral("ordersState")); }
DocTable* ordersTable(QObject* tab) { return named<DocTable>(tab, QStringLiteral("ordersTable")); }

// Both tests enter through openInbox() and then drive the message tiles. The unread count is asked
// from the service itself, apart from what the app shows, so the two sides can be compared.
class InboxEndToEnd : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        ApiConfig::setBaseUrlForTesting(service.baseUrl());
    }
    // Uses the signed-in user's token, so it can be called only after showAndSignIn(). It counts
    // the messages of a single page, which makes the result exact up to 100 unread messages.
    std::size_t unreadOnServer()
    {
        const Json reply = await(ApiClient::get(QStringLiteral("/messages/unread"), appState().auth.token(),
                                                QueryParams{{"page", "1"}, {"per", "100"}}));
        return reply["messages"].size();
    }
    // The members start as null, so returning an empty value reports a failure in all of them at
    // once and the caller needs to check just one.
    struct InboxParts {
        inbox::InboxScreen* screen = nullptr;
        inbox::MessageList* list = nullptr;
        ListStateView* state = nullptr;
        inbox::MessageTiles* tiles = nullptr;
    };
    // Goes to the inbox and waits for its first page; all parts are null when it does not come.
    static InboxParts openInbox(Router& router)
    {
        // Failures are returned and not asserted, because GoogleTest's fatal assertions work only
        // in functions that return void.
        router.go(QStringLiteral("/inbox"));
        InboxParts p;
        p.screen = qobject_cast<inbox::InboxScreen*>(router.branches()->branch(Router::branchOf(QStringLiteral("/inbox"))));
        if (!p.screen)
            return {};
        p.list = test::named<inbox::MessageList>(p.screen, "messageList");
        // Without a list there is nothing to search in, so the state and the tiles stay null and
        // the check below ends the function.
        p.state = p.list ? named<ListStateView>(p.list, QStringLiteral("inboxState")) : nullptr;
        p.tiles = p.list ? named<inbox::MessageTiles>(p.list, QStringLiteral("inboxTiles")) : nullptr;
        if (!p.state || !p.tiles || !spinUntil([&] { return p.state->state() == ListStateView::State::Content; }))
            return {};
        return p;
    }
    StandInService service;
};

TEST_F(InboxEndToEnd, OpeningAnOrderMessageMarksItReadAndShowsItsOrder)
{
    OrvantaErpApp root;
    ASSERT_TRUE(showAndSignIn(root));
    Router& router = root.router();
    const InboxParts opened = openInbox(router);
    ASSERT_NE(opened.tiles, nullptr) << "the inbox's first page did not show";
    inbox::InboxScreen* screen = opened.screen;
    inbox::MessageTiles* tiles = opened.tiles;
    // Taken before the click, since opening the message lowers the count.
    const std::size_t unreadBefore = unreadOnServer();

    int order = -1;
    const std::vector<inbox::TileRow>& rows = tiles->rows();
    // Finds the first unread order message: once order is set, the order < 0 test keeps later
    // matches from replacing it.
    for (int i = 0; i < int(rows.size()); ++i)
        if (order < 0 && rows[std::size_t(i)].message.entityType == QStringLiteral("ORDER") && !rows[std::size_t(i)].message.readAt)
            order = i;
    ASSERT_GE(order, 0);
    // The id is copied out, because the rows are refreshed after the click and the row number may
    // then belong to another message.
    const QString id = rows[std::size_t(order)].message.id;
    // Brings the row into view first; otherwise the centre of its rectangle could lie outside the
    // viewport and the click would miss it.
    tiles->scrollTo(tiles->model()->index(order, 0));
    // Item views take mouse input on their viewport, and visualRect() uses the viewport's
    // coordinates, so the event is sent there and not to the view itself.
    QTest::mouseClick(tiles->viewport(), Qt::LeftButton, {}, tiles->visualRect(tiles->model()->index(order, 0)).center());
    inbox::MessageDetail* detail = test::named<inbox::MessageDetail>(screen, "messageDetail");
    // Checked without a wait, so the message has to open as part of handling the click.
    ASSERT_TRUE(detail->shown().has_value());
    ASSERT_NE(detail->findChild<QWidget*>(QStringLiteral("entityDataCard")), nullptr);
    EXPECT_EQ(detail->findChild<QWidget*>(QStringLiteral("entityDataCard"))->findChild<QLabel*>(QStringLiteral("dataCardTitle"))->text(), QStringLiteral("Order Details"));
    // The list comes back with the message read; the open message still says "Unread".
    ASSERT_TRUE(spinUntil([&] {
        // Searches by id on each pass. When the message is not among the rows the result is false,
        // so the wait goes on until it is back and has a read time.
        for (const inbox::TileRow& t : tiles->rows())
            if (t.message.id == id)
                return t.message.readAt.has_value();
        return false;
    }));
    EXPECT_NE(detail->findChild<TintedPill*>(QStringLiteral("unreadPill")), nullptr);
    // The service must have counted exactly one message as read.
    EXPECT_EQ(unreadOnServer(), unreadBefore - 1);
    shoot(root, QStringLiteral("inbox_order_open"));
    // And the end of the open message, where a narrow pane puts the order's lines.
    auto* scroll = detail->findChild<QScrollArea*>(QStringLiteral("detailScroll"));
    ASSERT_NE(scroll, nullptr);
    // Each size is settled before scrolling, because the scroll bar's maximum depends on the new
    // layout; an old maximum would stop short of the end or overshoot it.
    for (const QSize size : {QSize(1280, 720), QSize(900, 600)}) {
        root.resize(size);
        settle();
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        saveShot(root.grab().toImage(), QStringLiteral("inbox_order_open_end_%1x%2").arg(size.width()).arg(size.height()));
    }
    // Puts the message back to its top before the test leaves the inbox.
    scroll->verticalScrollBar()->setValue(0);

    appState().customersSectionProvider.set(QStringLiteral("orders"));
    router.go(QStringLiteral("/customers"));
    auto* customers = qobject_cast<customers::CustomersScreen*>(router.branches()->branch(Router::branchOf(QStringLiteral("/customers"))));
    ASSERT_NE(customers, nullptr);
    auto* orders = qobject_cast<customers::CustomerOrdersTab*>(customers->currentTab());
    ASSERT_NE(orders, nullptr);
    ASSERT_TRUE(spinUntil([&] { return ordersState(orders)->state() == ListStateView::State::Content; }));
    // The shot shows the sidebar once the inbox row has faded out.
    SidebarRow* inboxRow = test::named<AppSidebar>(router.shell(), "appSidebar")->row(QStringLiteral("Inbox"));
    ASSERT_NE(inboxRow, nullptr);
    auto* fade = inboxRow->findChild<HoverFill*>();
    ASSERT_NE(fade, nullptr);
    // An alpha of 0 means the highlight is fully transparent, which shows that the fade has
    // finished and not merely begun.
    ASSERT_TRUE(spinUntil([&] { return fade->current().alpha() == 0; }));
    EXPECT_GT(ordersTable(orders)->rowCount(), 0);
    shoot(root, QStringLiteral("customers_orders"));
    // Beside the sidebar of a 900 px window the chips still show whole; only the date is scrolled to.
    settle();
    const QTableView* view = ordersTable(orders)->view();
    // Position plus width is the right edge of column 3, measured in the viewport. At position 420
    // and width 120 the edge is 540, which passes in a viewport of 560 and fails in one of 500.
    EXPECT_LE(view->columnViewportPosition(3) + view->columnWidth(3), view->viewport()->width());
}

// Records the scroll offset and the top message once, then repeats the same two checks after each
// action. The offset alone would not do, since the same value could show different messages if the
// rows had changed.
TEST_F(InboxEndToEnd, TheListStaysWhereItWasScrolledWhenAMessageIsReadOnRefreshAndAcrossSearches)
{
    OrvantaErpApp root;
    ASSERT_TRUE(showAndSignIn(root));
    // A small window makes the list longer than its viewport; the assertion on the scroll bar's
    // maximum confirms that there is something to scroll.
    root.resize(900, 600);
    Router& router = root.router();
    const InboxParts opened = openInbox(router);
    ASSERT_NE(opened.tiles, nullptr) << "the inbox's first page did not show";
    inbox::MessageList* list = opened.list;
    ListStateView* state = opened.state;
    inbox::MessageTiles* tiles = opened.tiles;
    settle();
    QScrollBar* bar = tiles->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    // The reader scrolls down with the wheel, three notches.
    for (int i = 0; i < 3; ++i) {
        const QPoint at = tiles->viewport()->rect().center();
        // An angle delta of 120 is one notch of a common mouse wheel, and a negative value scrolls
        // down. The pixel delta is left empty, so the angle decides the distance.
        QWheelEvent wheel(at, tiles->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(tiles->viewport(), &wheel);
        // Each notch is handled completely before the next, so the offset read after the loop is
        // final.
        settle();
    }
    const int value = bar->value();
    ASSERT_GT(value, 0);
    // Gives the id of the message at the top edge, taken from a point just inside the viewport's
    // corner. It returns an empty string when no row is there or when the row lies beyond the
    // current rows.
    const auto firstShown = [&] {
        const QModelIndex top = tiles->indexAt(QPoint(2, 2));
        return top.isValid() && std::size_t(top.row()) < tiles->rows().size() ? tiles->rows()[std::size_t(top.row())].message.id
                                                                               : QString();
    };
    const QString first = firstShown();
    ASSERT_FALSE(first.isEmpty());

    // An unread message in view, clicked where it stands.
    int unread = -1;
    for (int i = 0; i < int(tiles->rows().size()) && unread < 0; ++i) {
        const QRect r = tiles->visualRect(tiles->model()->index(i, 0));
        // The whole tile must be inside the viewport, so it can be clicked without scrolling;
        // scrolling first would change the very offset under test.
        if (!tiles->rows()[std::size_t(i)].message.readAt && tiles->viewport()->rect().contains(r))
            unread = i;
    }
    ASSERT_GE(unread, 0) << "an unread message in view";
    // Kept by value for the same reason as in the test above: the rows are refreshed once the
    // message is read.
    const QString id = tiles->rows()[std::size_t(unread)].message.id;
    QTest::mouseClick(tiles->viewport(), Qt::LeftButton, {}, tiles->visualRect(tiles->model()->index(unread, 0)).center());
    ASSERT_TRUE(spinUntil([&] {
        for (const inbox::TileRow& t : tiles->rows())
            if (t.message.id == id)
                return t.message.readAt.has_value();
        return false;
    }));
    settle();
    EXPECT_EQ(bar->value(), value) << "after marking read";
    EXPECT_EQ(firstShown(), first) << "after marking read";

    auto* refresh = named<QWidget>(list, QStringLiteral("inboxRefresh"));
    QTest::mouseClick(refresh, Qt::LeftButton, {}, refresh->rect().center());
    ASSERT_TRUE(spinUntil([&] { return state->state() == ListStateView::State::Content; }));
    // The state may still be Content from before the click, so the condition above can hold at
    // once. The extra time lets the reload finish before the offset is compared.
    QTest::qWait(300);
    settle();
    EXPECT_EQ(bar->value(), value) << "after Refresh";
    EXPECT_EQ(firstShown(), first) << "after Refresh";

    // A search keeps the offset (as far as the shorter list reaches); clearing it comes back there.
    auto* search = named<QLineEdit>(list, QStringLiteral("inboxSearch"));
    QTest::keyClicks(search, QStringLiteral("o"));
    // A fixed wait, since the list can show content before and after the search alike, and its
    // state does not tell which result is on screen.
    QTest::qWait(600);
    settle();
    ASSERT_EQ(state->state(), ListStateView::State::Content);
    // The search may leave fewer rows, and the bar cannot go past its maximum. An offset of 360
    // becomes 200 if the maximum is 200, and stays 360 if it is 900.
    const int kept = std::min(value, bar->maximum());
    EXPECT_EQ(bar->value(), kept) << "after a search";
    search->clear();
    QTest::qWait(600);
    settle();
    // Compared with kept and not with value: an offset shortened by the search stays shortened
    // when the full list returns.
    EXPECT_EQ(bar->value(), kept) << "after clearing the search";
    // The original top message can be expected only if the search did not shorten the offset;
    // otherwise the list now stands higher up and shows another one first.
    if (kept == value) {
        EXPECT_EQ(firstShown(), first) << "after clearing the search";
    }
}

} // namespace
} // namespace orv::test

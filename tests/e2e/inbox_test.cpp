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
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

namespace orv::test {
namespace {

// The list's parts, found by the names the list kit gives them.
ListStateView* ordersState(QObject* tab) { return named<ListStateView>(tab, QStringLiteral("ordersState")); }
DocTable* ordersTable(QObject* tab) { return named<DocTable>(tab, QStringLiteral("ordersTable")); }

class InboxEndToEnd : public UiTest {
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        ApiConfig::setBaseUrlForTesting(service.baseUrl());
    }
    std::size_t unreadOnServer()
    {
        const Json reply = await(ApiClient::get(QStringLiteral("/messages/unread"), appState().auth.token(),
                                                QueryParams{{"page", "1"}, {"per", "100"}}));
        return reply["messages"].size();
    }
    StandInService service;
};

TEST_F(InboxEndToEnd, OpeningAnOrderMessageMarksItReadAndShowsItsOrder)
{
    OrvantaErpApp root;
    ASSERT_TRUE(showAndSignIn(root));
    Router& router = root.router();
    router.go(QStringLiteral("/inbox"));
    auto* screen = qobject_cast<inbox::InboxScreen*>(router.branches()->branch(Router::branchOf(QStringLiteral("/inbox"))));
    ASSERT_NE(screen, nullptr);
    inbox::MessageList* list = test::named<inbox::MessageList>(screen, "messageList");
    auto* state = named<ListStateView>(list, QStringLiteral("inboxState"));
    inbox::MessageTiles* tiles = named<inbox::MessageTiles>(list, QStringLiteral("inboxTiles"));
    ASSERT_TRUE(state && tiles);
    ASSERT_TRUE(spinUntil([&] { return state->state() == ListStateView::State::Content; }));
    const std::size_t unreadBefore = unreadOnServer();

    int order = -1;
    const std::vector<inbox::TileRow>& rows = tiles->rows();
    for (int i = 0; i < int(rows.size()); ++i)
        if (order < 0 && rows[std::size_t(i)].message.entityType == QStringLiteral("ORDER") && !rows[std::size_t(i)].message.readAt)
            order = i;
    ASSERT_GE(order, 0);
    const QString id = rows[std::size_t(order)].message.id;
    tiles->scrollTo(tiles->model()->index(order, 0));
    QTest::mouseClick(tiles->viewport(), Qt::LeftButton, {}, tiles->visualRect(tiles->model()->index(order, 0)).center());
    inbox::MessageDetail* detail = test::named<inbox::MessageDetail>(screen, "messageDetail");
    ASSERT_TRUE(detail->shown().has_value());
    ASSERT_NE(detail->findChild<QWidget*>(QStringLiteral("entityDataCard")), nullptr);
    EXPECT_EQ(detail->findChild<QWidget*>(QStringLiteral("entityDataCard"))->findChild<QLabel*>(QStringLiteral("dataCardTitle"))->text(), QStringLiteral("Order Details"));
    // The list comes back with the message read; the open message still says "Unread".
    ASSERT_TRUE(spinUntil([&] {
        for (const inbox::TileRow& t : tiles->rows())
            if (t.message.id == id)
                return t.message.readAt.has_value();
        return false;
    }));
    EXPECT_NE(detail->findChild<TintedPill*>(QStringLiteral("unreadPill")), nullptr);
    EXPECT_EQ(unreadOnServer(), unreadBefore - 1);
    shoot(root, QStringLiteral("inbox_order_open"));
    // And the end of the open message, where a narrow pane puts the order's lines.
    auto* scroll = detail->findChild<QScrollArea*>(QStringLiteral("detailScroll"));
    ASSERT_NE(scroll, nullptr);
    for (const QSize size : {QSize(1280, 720), QSize(900, 600)}) {
        root.resize(size);
        settle();
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        saveShot(root.grab().toImage(), QStringLiteral("inbox_order_open_end_%1x%2").arg(size.width()).arg(size.height()));
    }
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
    ASSERT_TRUE(spinUntil([&] { return fade->current().alpha() == 0; }));
    EXPECT_GT(ordersTable(orders)->rowCount(), 0);
    shoot(root, QStringLiteral("customers_orders"));
    // Beside the sidebar of a 900 px window the chips still show whole; only the date is scrolled to.
    settle();
    const QTableView* view = ordersTable(orders)->view();
    EXPECT_LE(view->columnViewportPosition(3) + view->columnWidth(3), view->viewport()->width());
}

} // namespace
} // namespace orv::test

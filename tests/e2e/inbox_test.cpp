// End to end against the stand-in service: the inbox opens an unread order message, which the
// service then counts as read, and the online orders show their status chips.
#include "stand_in_service.h"

#include "orvanta_erp_app.h"
#include "router.h"
#include "screens/customers/customer_orders_tab.h"
#include "screens/customers_screen.h"
#include "screens/inbox/message_detail.h"
#include "screens/inbox/message_list.h"
#include "screens/inbox/message_tile.h"
#include "screens/inbox_screen.h"
#include "services/api_client.h"
#include "shell/branch_stack.h"
#include "support/async.h"
#include "support/ui_fixture.h"
#include "widgets/doc_table.h"
#include "widgets/list_state_view.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

namespace orv::test {
namespace {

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
    auto* screen = qobject_cast<InboxScreen*>(router.branches()->branch(Router::branchOf(QStringLiteral("/inbox"))));
    ASSERT_NE(screen, nullptr);
    inbox::MessageList* list = screen->messageList();
    ASSERT_TRUE(spinUntil([&] { return list->stateView()->state() == ListStateView::State::Content; }));
    const std::size_t unreadBefore = unreadOnServer();

    inbox::MessageTile* order = nullptr;
    for (auto* t : list->tiles())
        if (!order && t->message().entityType == QStringLiteral("ORDER") && !t->message().readAt)
            order = t;
    ASSERT_NE(order, nullptr);
    const QString id = order->message().id;
    QTest::mouseClick(order, Qt::LeftButton, {}, order->rect().center());
    inbox::MessageDetail* detail = screen->messageDetail();
    ASSERT_TRUE(detail->shown().has_value());
    ASSERT_NE(detail->dataCard(), nullptr);
    EXPECT_EQ(detail->dataCard()->findChild<QLabel*>(QStringLiteral("dataCardTitle"))->text(), QStringLiteral("Order Details"));
    // The list comes back with the message read; the open message still says "Unread".
    ASSERT_TRUE(spinUntil([&] {
        for (auto* t : list->tiles())
            if (t->message().id == id)
                return t->message().readAt.has_value();
        return false;
    }));
    EXPECT_NE(detail->unreadPill(), nullptr);
    EXPECT_EQ(unreadOnServer(), unreadBefore - 1);
    shoot(root, QStringLiteral("inbox_order_open"));

    appState().customersSectionProvider.set(QStringLiteral("orders"));
    router.go(QStringLiteral("/customers"));
    auto* customers = qobject_cast<CustomersScreen*>(router.branches()->branch(Router::branchOf(QStringLiteral("/customers"))));
    ASSERT_NE(customers, nullptr);
    auto* orders = qobject_cast<CustomerOrdersTab*>(customers->currentTab());
    ASSERT_NE(orders, nullptr);
    ASSERT_TRUE(spinUntil([&] { return orders->stateView()->state() == ListStateView::State::Content; }));
    EXPECT_GT(orders->table()->rowCount(), 0);
    shoot(root, QStringLiteral("customers_orders"));
}

} // namespace
} // namespace orv::test

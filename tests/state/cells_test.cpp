/*
 * Exercises the holders that tell listeners of a change: a cell that compares values, a notifier
 * that compares object identity, and a plain signal that compares nothing. Subscribing returns a
 * handle, and a listener is called only while its handle lives, so the tests keep each handle in a
 * variable. Some listeners drop handles, add listeners or destroy the holder in the middle of a
 * notification, which limits what a holder may still touch during that loop.
 */
#include "state/change_notifier.h"
#include "state/notifier.h"
#include "state/state_cell.h"

#include <gtest/gtest.h>

#include <ostream>

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace orv {
namespace {

// The writes are applied in order to a cell that starts at 1.
struct CellCase {
    const char* name;
    std::vector<int> writes;
    int expectedNotifications;
};

void PrintTo(const CellCase& c, std::ostream* os) { *os << c.name; }

class StateCellTest : public ::testing::TestWithParam<CellCase> {};

TEST_P(StateCellTest, NotifiesOnlyWhenTheValueChanges)
{
    StateCell<int> page(1);
    int notifications = 0;
    const auto sub = page.subscribe([&] { ++notifications; });
    for (const int v : GetParam().writes)
        page.set(v);
    EXPECT_EQ(notifications, GetParam().expectedNotifications);
    // back() on an empty vector is undefined, and the "nothing" case has no writes.
    if (!GetParam().writes.empty()) {
        EXPECT_EQ(page.get(), GetParam().writes.back());
    }
}

// From 1, the writes 2, 1, 2 each change the value and give three calls; of 2, 2, 2 only the first
// does.
INSTANTIATE_TEST_SUITE_P(Writes, StateCellTest,
                         ::testing::Values(CellCase{"same_value", {1}, 0}, CellCase{"new_value", {2}, 1},
                                           CellCase{"repeat_of_new_value", {2, 2, 2}, 1},
                                           CellCase{"back_and_forth", {2, 1, 2}, 3}, CellCase{"nothing", {}, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StateCell, OptionalTextComparesByValue)
{
    StateCell<std::optional<QString>> status;
    int notifications = 0;
    const auto sub = status.subscribe([&] { ++notifications; });
    status.set(std::nullopt);
    EXPECT_EQ(notifications, 0);
    status.set(QString());  // an empty filter is a value, distinct from none
    EXPECT_EQ(notifications, 1);
    status.set(QStringLiteral(""));
    EXPECT_EQ(notifications, 1);
    status.set(std::nullopt);
    EXPECT_EQ(notifications, 2);
}

TEST(Subscription, DestroyingOrMovingControlsDelivery)
{
    StateCell<int> cell(0);
    int a = 0;
    int b = 0;
    Subscription kept;
    {
        auto first = cell.subscribe([&] { ++a; });
        auto second = cell.subscribe([&] { ++b; });
        // The move hands the registration to the outer handle, so leaving the block ends only the
        // second listener: a counts writes 1 and 2, b only write 1.
        kept = std::move(first);
        cell.set(1);
    }
    // `second` went out of scope; the moved-into handle still delivers.
    cell.set(2);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
    kept.reset();
    cell.set(3);
    EXPECT_EQ(a, 2);
    EXPECT_FALSE(kept.isActive());
}

TEST(Subscription, ListenersMayUnsubscribeAndSubscribeDuringNotification)
{
    StateCell<int> cell(0);
    std::vector<int> calls;
    Subscription self;
    Subscription other;
    Subscription added;
    self = cell.subscribe([&] {
        calls.push_back(1);
        self.reset();  // drops itself while running
        // The listener still uses its captures after dropping itself, so its closure must stay
        // alive until it returns.
        other.reset();
        added = cell.subscribe([&] { calls.push_back(3); });
    });
    other = cell.subscribe([&] { calls.push_back(2); });
    cell.set(1);
    // The second listener was dropped before its turn, and one added during a notification waits
    // for the next.
    EXPECT_EQ(calls, (std::vector<int>{1}));
    cell.set(2);
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
}

TEST(Subscription, OutlivingItsNodeIsHarmless)
{
    Subscription sub;
    {
        StateCell<int> cell(0);
        sub = cell.subscribe([] {});
    }
    EXPECT_FALSE(sub.isActive());
    sub.reset();
}

TEST(Subscription, AListenerMayDestroyTheNodeItListensTo)
{
    auto cell = std::make_unique<StateCell<int>>(0);
    int later = 0;
    // The cell dies inside its own set(), which must not touch the cell's members once this
    // listener returns.
    const auto first = cell->subscribe([&] { cell.reset(); });
    const auto second = cell->subscribe([&] { ++later; });
    cell->set(1);
    EXPECT_EQ(cell, nullptr);
    EXPECT_FALSE(first.isActive());
}

struct Session {
    QString token;
};

TEST(Notifier, ComparesByIdentityNotByValue)
{
    const auto signedOut = std::make_shared<const Session>();
    Notifier<Session> auth(signedOut);
    int notifications = 0;
    const auto sub = auth.subscribe([&] { ++notifications; });

    auth.set(signedOut);  // the very same object: a repeated sign-out tells nobody
    EXPECT_EQ(notifications, 0);

    auth.set(std::make_shared<const Session>(Session{QStringLiteral("t1")}));
    EXPECT_EQ(notifications, 1);
    auth.set(signedOut);
    EXPECT_EQ(notifications, 2);
    auth.set(signedOut);
    EXPECT_EQ(notifications, 2);

    // An equal but different object is a new state.
    auth.set(std::make_shared<const Session>());
    EXPECT_EQ(notifications, 3);
    EXPECT_EQ(auth.state()->token, QString());
}

class CountingNotifier : public Notifier<int> {
public:
    CountingNotifier() : Notifier<int>(std::make_shared<const int>(0)) {}
    // Makes a new object for each step, since a set() with the same object would tell nobody.
    void bump() { set(std::make_shared<const int>(*state() + 1)); }
};

TEST(Notifier, SubclassChangesStateThroughItsOwnOperations)
{
    CountingNotifier counter;
    int seen = -1;
    // Reading the state here shows that it is already replaced when listeners run.
    const auto sub = counter.subscribe([&] { seen = *counter.get(); });
    counter.bump();
    counter.bump();
    EXPECT_EQ(seen, 2);
}

TEST(ChangeNotifier, TellsEveryListenerOnEveryNotify)
{
    ChangeNotifier refresh;
    int a = 0;
    int b = 0;
    const auto subA = refresh.subscribe([&] { ++a; });
    auto subB = refresh.subscribe([&] { ++b; });
    refresh.notify();
    subB.reset();
    refresh.notify();
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
}

} // namespace
} // namespace orv

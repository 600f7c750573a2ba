/*
 * Follows values computed from other holders: an unread count from a query, a choice between
 * cells, and an offset that a query watches in turn. watch() both reads a holder and makes it a
 * dependency. Where replies are resolved by hand, settle() must run first so that the query has
 * started and asked for one.
 */
#include "state/derived.h"
#include "state/query.h"
#include "state/state_cell.h"
#include "state_test_helpers.h"

#include <gtest/gtest.h>

#include <vector>

namespace orv {
namespace {

using test::settle;

struct Dashboard {
    int totalUnreadMessages = 0;
    int sales = 0;
};

// Both lambdas capture this, so a Frame must stay where it was built, and replies is declared
// before the query that uses it so that it outlives it.
struct Frame {
    test::ReplyLog<Dashboard> replies;
    Query<Dashboard> dashboard{[this](QueryRef&) -> QCoro::Task<Dashboard> {
        auto reply = replies.next();
        co_return co_await reply;
    }};
    Derived<int> unread{[this](WatchRef& ref) {
                            // While reloading, the old value is still there, so the count does not
                            // drop to 0; a failure has no value and does.
                            const auto v = ref.watch(dashboard);
                            return v.hasValue() ? v.value().totalUnreadMessages : 0;
                        },
                        Lifetime::KeepAlive};
};

TEST(Derived, FollowsTheQueryAndTellsOnlyRealChanges)
{
    Frame f;
    std::vector<int> seen;
    const auto sub = f.unread.subscribe([&] { seen.push_back(f.unread.get()); });
    EXPECT_EQ(f.unread.get(), 0);
    settle();
    f.replies.last().resolve(Dashboard{3, 10});
    // A re-run (loading with the old figures) and a reply with the same count change nothing.
    f.dashboard.invalidate();
    settle();
    f.replies.last().resolve(Dashboard{3, 11});
    f.dashboard.invalidate();
    settle();
    f.replies.last().resolve(Dashboard{5, 11});
    // The computed counts run 0, 3, 3, 5, and only the steps to 3 and to 5 are told.
    EXPECT_EQ(seen, (std::vector<int>{3, 5}));
}

TEST(Derived, GivesZeroWhenTheQueryFails)
{
    Frame f;
    const auto sub = f.unread.subscribe([] {});
    settle();
    f.replies.last().resolve(Dashboard{2, 0});
    f.dashboard.invalidate();
    settle();
    f.replies.last().fail("offline");
    EXPECT_EQ(f.unread.get(), 0);
}

TEST(Derived, KeptAliveItKeepsItsQueryAlive)
{
    Frame f;
    auto sub = f.unread.subscribe([] {});
    settle();
    f.replies.last().resolve(Dashboard{1, 0});
    sub.reset();
    settle();
    // The last listener is gone, yet the kept-alive count still watches the query and so holds it
    // active.
    EXPECT_TRUE(f.dashboard.isActive());
    EXPECT_EQ(f.unread.get(), 1);
}

TEST(Derived, RecomputesFromCellsAndDropsUnwatchedOnes)
{
    StateCell<bool> showAll(true);
    StateCell<int> all(4);
    StateCell<int> mine(1);
    int computations = 0;
    Derived<int> count([&](WatchRef& ref) {
        ++computations;
        // Only the branch taken is watched: with showAll false, all stops being a dependency and
        // mine becomes one.
        return ref.watch(showAll) ? ref.watch(all) : ref.watch(mine);
    });
    std::vector<int> seen;
    auto sub = count.subscribe([&] { seen.push_back(count.get()); });
    EXPECT_EQ(count.get(), 4);
    showAll.set(false);
    all.set(9);  // no longer watched
    const int before = computations;
    all.set(10);
    EXPECT_EQ(computations, before);
    mine.set(2);
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));

    // Auto-dispose: unwatched, it no longer follows its cells but still reads correctly.
    sub.reset();
    settle();
    const int afterDispose = computations;
    mine.set(3);
    EXPECT_EQ(computations, afterDispose);
    // A read without a subscriber must not return the earlier 2, because mine is now 3.
    EXPECT_EQ(count.get(), 3);
}

TEST(Derived, AQueryCanWatchADerivedValue)
{
    StateCell<int> page(1);
    Derived<int> offset([&](WatchRef& ref) { return (ref.watch(page) - 1) * 20; });
    std::vector<int> offsets;
    Query<int> list([&](QueryRef& ref) -> QCoro::Task<int> {
        offsets.push_back(ref.watch(offset));
        co_return 0;
    });
    const auto sub = list.subscribe([] {});
    settle();
    page.set(3);
    settle();
    EXPECT_EQ(offsets, (std::vector<int>{0, 40}));
}

} // namespace
} // namespace orv

/*
 * Exercises Query through computations whose replies the tests release by hand, so every stage of
 * a run can be held still and examined. Subscribing, invalidating and changing a watched cell only
 * schedule work; settle() turns the event loop so that the scheduled run starts and asks its
 * ReplyLog for a reply. A test must therefore settle before it touches replies.last(), which needs
 * a non-empty log. Resolving or failing a reply resumes the suspended coroutine inside that same
 * call, while effects that pass from one query to another are checked after a further settle().
 */
#include "state/notifier.h"
#include "state/query.h"
#include "state/state_cell.h"
#include "state_test_helpers.h"
#include "support/async.h"

#include <gtest/gtest.h>

#include <ostream>

#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace orv {
namespace {

using test::ReplyLog;
using test::settle;

// A query whose every run hands out a reply the test resolves.
struct ManualQuery {
    // Declared before the query so that it is destroyed after it: the log's destructor then fails
    // replies still pending and resumes their runs when the query is already gone.
    ReplyLog<int> replies;
    int runs = 0;
    Query<int> query;

    explicit ManualQuery(Lifetime lifetime = Lifetime::AutoDispose)
        : query(
              [this](QueryRef&) -> QCoro::Task<int> {
                  ++runs;
                  // The copy shares its state with the entry in the log, so resolving the entry
                  // wakes this coroutine. Nothing after the await reaches through the captured
                  // this.
                  auto reply = replies.next();
                  co_return co_await reply;
              },
              lifetime)
    {
    }
};

TEST(Query, StartsOnFirstSubscriptionAndStoresTheResult)
{
    ManualQuery q;
    int notifications = 0;
    EXPECT_TRUE(q.query.get().isLoading());
    const auto sub = q.query.subscribe([&] { ++notifications; });
    EXPECT_EQ(q.runs, 0);  // runs on the next turn, not inside subscribe
    settle();
    ASSERT_EQ(q.runs, 1);
    EXPECT_TRUE(q.query.get().isLoading());
    // Starting the first run is no visible change, since the state was already loading before
    // anyone subscribed.
    EXPECT_EQ(notifications, 0);

    q.replies.last().resolve(41);
    // No settle() is needed here: resolve() resumes the run directly, and the result is stored and
    // announced before it returns.
    EXPECT_FALSE(q.query.get().isLoading());
    EXPECT_EQ(q.query.get().value(), 41);
    EXPECT_EQ(notifications, 1);
}

TEST(Query, FailureBecomesTheErrorAndARetryClearsIt)
{
    ManualQuery q;
    const auto sub = q.query.subscribe([] {});
    settle();
    q.replies.last().fail("Network unreachable");
    ASSERT_TRUE(q.query.get().hasError());
    EXPECT_EQ(q.query.get().errorMessage(), QStringLiteral("Network unreachable"));
    EXPECT_FALSE(q.query.get().hasValue());

    q.query.invalidate();
    settle();
    // The old error goes as soon as the new run starts, not when its reply arrives.
    EXPECT_TRUE(q.query.get().isLoading());
    EXPECT_FALSE(q.query.get().hasError());
    q.replies.last().resolve(5);
    EXPECT_EQ(q.query.get().value(), 5);
}

TEST(Query, AComputationThatThrowsBeforeAwaitingFails)
{
    Query<int> query([](QueryRef&) -> QCoro::Task<int> {
        throw std::runtime_error("bad parameters");
        // Never reached, but it makes the lambda a coroutine, so the exception is captured in the
        // task instead of leaving the call itself.
        co_return 0;
    });
    const auto sub = query.subscribe([] {});
    settle();
    EXPECT_EQ(query.get().errorMessage(), QStringLiteral("bad parameters"));
}

TEST(Query, InvalidateKeepsThePreviousValueWhileRunningAgain)
{
    ManualQuery q;
    std::vector<std::pair<bool, std::optional<int>>> seen;  // (loading, value) per notification
    const auto sub = q.query.subscribe([&] {
        const auto& v = q.query.get();
        seen.emplace_back(v.isLoading(), v.hasValue() ? std::optional<int>(v.value()) : std::nullopt);
    });
    settle();
    q.replies.last().resolve(1);
    q.query.invalidate();
    // invalidate() has only scheduled the run; the count moves to 2 after the loop turns.
    EXPECT_EQ(q.runs, 1);
    settle();
    ASSERT_EQ(q.runs, 2);
    q.replies.last().resolve(2);
    // The first reply gives (false, 1), the start of the second run gives (true, 1) with the old
    // value still readable, and the second reply gives (false, 2).
    const std::vector<std::pair<bool, std::optional<int>>> expected{{false, 1}, {true, 1}, {false, 2}};
    EXPECT_EQ(seen, expected);
}

TEST(Query, InvalidatingAQueryNobodyStartedRunsNothing)
{
    ManualQuery q;
    q.query.invalidate();
    settle();
    EXPECT_EQ(q.runs, 0);
}

TEST(Query, ChangesInOneTurnCoalesceIntoOneRun)
{
    StateCell<int> page(1);
    StateCell<QString> search;
    std::vector<std::pair<int, QString>> requests;
    Query<int> list([&](QueryRef& ref) -> QCoro::Task<int> {
        // Both cells are watched on each run, so a change to either one schedules another request.
        requests.emplace_back(ref.watch(page), ref.watch(search));
        co_return 0;
    });
    const auto sub = list.subscribe([] {});
    settle();
    // A new search resets the page in the same turn: one request, with both changes.
    page.set(3);
    settle();
    search.set(QStringLiteral("maize"));
    page.set(1);
    list.invalidate();
    settle();
    // Two sets and an invalidate in the last turn add one entry. A run per change would also have
    // recorded page 3 with the new search.
    const std::vector<std::pair<int, QString>> expected{{1, QString()}, {3, QString()}, {1, QStringLiteral("maize")}};
    EXPECT_EQ(requests, expected);
}

// One order in which two overlapping replies arrive. The name becomes part of the test's name, so
// it may hold only letters, digits and underscores.
struct OrderCase {
    const char* name;
    bool olderFirst;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

class NewestRunWinsTest : public ::testing::TestWithParam<OrderCase> {};

TEST_P(NewestRunWinsTest, OnlyTheNewestRunIsStored)
{
    StateCell<int> page(1);
    ReplyLog<int> replies;
    Query<int> list([&](QueryRef& ref) -> QCoro::Task<int> {
        // Watched before the await, so that changing the page while the first reply is pending
        // starts a second run beside it.
        ref.watch(page);
        auto reply = replies.next();
        co_return co_await reply;
    });
    int notifications = 0;
    const auto sub = list.subscribe([&] { ++notifications; });
    settle();
    page.set(2);
    settle();
    // Both runs are now suspended: reply 0 belongs to page 1 and reply 1 to page 2.
    ASSERT_EQ(replies.size(), 2u);

    if (GetParam().olderFirst) {
        replies.at(0).resolve(100);
        // The outdated 100 must leave no trace: the query goes on loading without a value until
        // the newer run delivers 200.
        EXPECT_TRUE(list.get().isLoading());
        EXPECT_FALSE(list.get().hasValue());
        replies.at(1).resolve(200);
    } else {
        replies.at(1).resolve(200);
        replies.at(0).resolve(100);
    }
    EXPECT_FALSE(list.get().isLoading());
    EXPECT_EQ(list.get().value(), 200);
    // Only storing 200 notifies. Neither the second start, made while already loading, nor the
    // dropped 100 counts, whichever came first.
    EXPECT_EQ(notifications, 1);
}

INSTANTIATE_TEST_SUITE_P(Order, NewestRunWinsTest,
                         ::testing::Values(OrderCase{"older_reply_first", true}, OrderCase{"older_reply_last", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Query, ARepeatedIdenticalSignInStateDoesNotRunAgain)
{
    struct Session {
        QString token;
    };
    // One shared object stands for every signed-out state, so the last two calls to set() pass the
    // very same pointer.
    const auto signedOut = std::make_shared<const Session>();
    Notifier<Session> auth(signedOut);
    std::vector<QString> tokens;
    Query<int> query([&](QueryRef& ref) -> QCoro::Task<int> {
        tokens.push_back(ref.watch(auth)->token);
        co_return 1;
    });
    const auto sub = query.subscribe([] {});
    settle();
    auth.set(std::make_shared<const Session>(Session{QStringLiteral("abc")}));
    settle();
    auth.set(signedOut);
    settle();
    auth.set(signedOut);  // second sign-out: same constant
    settle();
    // Four states were set, counting the initial one, but there are three runs: the repeated
    // pointer at the end starts none.
    EXPECT_EQ(tokens, (std::vector<QString>{QString(), QStringLiteral("abc"), QString()}));
}

TEST(Query, DependenciesAreRecordedAfreshOnEveryRun)
{
    StateCell<bool> useA(true);
    StateCell<int> a(0);
    StateCell<int> b(0);
    StateCell<int> unwatched(0);
    int runs = 0;
    Query<int> query([&](QueryRef& ref) -> QCoro::Task<int> {
        ++runs;
        // Only the chosen branch is evaluated, so a run watches either a or b, never both.
        const int v = ref.watch(useA) ? ref.watch(a) : ref.watch(b);
        // read() takes the current value without recording a dependency, so changing this cell
        // alone starts no run.
        co_return v + ref.read(unwatched);
    });
    const auto sub = query.subscribe([] {});
    settle();
    ASSERT_EQ(runs, 1);
    b.set(1);
    unwatched.set(1);
    settle();
    EXPECT_EQ(runs, 1);

    useA.set(false);
    settle();
    ASSERT_EQ(runs, 2);
    a.set(5);  // dropped by the new run
    settle();
    EXPECT_EQ(runs, 2);
    b.set(7);
    settle();
    EXPECT_EQ(runs, 3);
    // The third run adds b, now 7, to the unwatched cell, which has been 1 since before the second
    // run: 8.
    EXPECT_EQ(query.get().value(), 8);
}

TEST(Query, AutoDisposeOnTheNextTurnAndFetchesAnewAfterwards)
{
    ManualQuery q;
    auto sub = q.query.subscribe([] {});
    settle();
    q.replies.last().resolve(1);
    sub.reset();
    EXPECT_TRUE(q.query.isActive());  // not within the same turn
    settle();
    EXPECT_FALSE(q.query.isActive());
    // Disposal puts the query back in its initial state: loading, with the stored 1 forgotten.
    EXPECT_TRUE(q.query.get().isLoading());
    EXPECT_FALSE(q.query.get().hasValue());

    sub = q.query.subscribe([] {});
    settle();
    EXPECT_EQ(q.runs, 2);
}

TEST(Query, ResubscribingInTheSameTurnKeepsIt)
{
    ManualQuery q;
    auto sub = q.query.subscribe([] {});
    settle();
    q.replies.last().resolve(1);
    sub.reset();
    // The new subscription arrives before the loop turns, so the query is never without a
    // subscriber when disposal would take place, and the value 1 stays without a second fetch.
    sub = q.query.subscribe([] {});  // e.g. a screen rebuilt in place
    settle();
    EXPECT_EQ(q.runs, 1);
    EXPECT_EQ(q.query.get().value(), 1);
}

TEST(Query, KeepAliveSurvivesItsLastSubscriber)
{
    ManualQuery q(Lifetime::KeepAlive);
    auto sub = q.query.subscribe([] {});
    settle();
    q.replies.last().resolve(9);
    sub.reset();
    settle();
    EXPECT_TRUE(q.query.isActive());
    EXPECT_EQ(q.query.get().value(), 9);
    q.query.invalidate();  // still runs again without watchers
    settle();
    EXPECT_EQ(q.runs, 2);
}

TEST(Query, ADisposedRunFinishingLateIsDropped)
{
    ManualQuery q;
    auto sub = q.query.subscribe([] {});
    settle();
    // Makes sure that the run is really suspended on its reply; otherwise the late finish below
    // would test nothing.
    ASSERT_TRUE(q.replies.last().isWaiting());
    sub.reset();
    settle();
    ASSERT_FALSE(q.query.isActive());
    // Resumes the run of the disposed query. Its result must not reappear in a state that has
    // already been reset.
    q.replies.at(0).resolve(1);
    EXPECT_FALSE(q.query.get().hasValue());

    sub = q.query.subscribe([] {});
    settle();
    // This is the second reply in the log, handed to the run that the new subscription started.
    q.replies.last().resolve(2);
    EXPECT_EQ(q.query.get().value(), 2);
}

TEST(Query, DestroyingTheQueryMidRunIsSafe)
{
    // The log and the cell are declared before the query because the suspended run still uses them
    // after the query has been destroyed.
    ReplyLog<int> replies;
    StateCell<int> page(1);
    auto query = std::make_unique<Query<int>>([&](QueryRef& ref) -> QCoro::Task<int> {
        auto reply = replies.next();
        const int v = co_await reply;
        // Touches the ref after its query is gone.
        co_return v + ref.watch(page) + (ref.isCurrent() ? 1 : 0);
    });
    auto sub = query->subscribe([] {});
    settle();
    query.reset();
    // Resumes the coroutine inside this call, so it watches the cell and asks isCurrent() with its
    // query gone. The subscription is then released and the cell changed, also after the query.
    // There are no expectations: getting to the end is the check.
    replies.last().resolve(1);
    sub.reset();
    page.set(2);
    settle();
}

TEST(Query, WatchingAnotherQueryFollowsEveryStateOfIt)
{
    ManualQuery source;
    std::vector<std::pair<bool, int>> seen;
    Query<int> view([&](QueryRef& ref) -> QCoro::Task<int> {
        // Watching also starts the source, which has no other subscriber; that is why it has a
        // reply to resolve below.
        const auto v = ref.watch(source.query);
        seen.emplace_back(v.isLoading(), v.hasValue() ? v.value() : -1);
        co_return 0;
    });
    const auto sub = view.subscribe([] {});
    settle();
    source.replies.last().resolve(3);
    settle();
    // The view runs once for the loading state, where -1 stands for no value, and once more when 3
    // arrives.
    const std::vector<std::pair<bool, int>> expected{{true, -1}, {false, 3}};
    EXPECT_EQ(seen, expected);
}

// The default customer reads the organisation settings first.
struct Chain {
    // Declared first so that it outlives the dependent query that watches it.
    ManualQuery settings;
    int dependentRuns = 0;
    std::vector<int> seenSettings;
    Query<int> dependent{[this](QueryRef& ref) -> QCoro::Task<int> {
        ++dependentRuns;
        // The call registers the dependency; the await then suspends the run until the settings
        // have data, or rethrows their failure.
        auto watching = ref.watchFuture(settings.query);
        const int s = co_await std::move(watching);
        seenSettings.push_back(s);
        co_return s * 10;
    }};
};

TEST(Query, WatchFutureAwaitsTheDataWithoutAnExtraRun)
{
    Chain c;
    const auto sub = c.dependent.subscribe([] {});
    settle();
    EXPECT_TRUE(c.settings.query.isActive());
    ASSERT_EQ(c.settings.runs, 1);
    c.settings.replies.last().resolve(4);
    settle();
    EXPECT_EQ(c.dependent.get().value(), 40);
    // The arrival of 4 resumed the waiting run. Had it also counted as a change of the dependency,
    // there would be a second run here.
    EXPECT_EQ(c.dependentRuns, 1);

    // A change of the awaited query runs the dependant again, once.
    c.settings.query.invalidate();
    settle();
    EXPECT_EQ(c.dependentRuns, 2);
    EXPECT_TRUE(c.dependent.get().isLoading());
    // While the second run waits for new settings, the result of the first, 4 * 10, stays
    // readable.
    EXPECT_EQ(c.dependent.get().value(), 40);
    c.settings.replies.last().resolve(5);
    settle();
    EXPECT_EQ(c.dependent.get().value(), 50);
    EXPECT_EQ(c.dependentRuns, 2);
    EXPECT_EQ(c.seenSettings, (std::vector<int>{4, 5}));
}

TEST(Query, WatchFuturePassesTheFailureOn)
{
    Chain c;
    const auto sub = c.dependent.subscribe([] {});
    settle();
    c.settings.replies.last().fail("Forbidden");
    settle();
    EXPECT_EQ(c.dependent.get().errorMessage(), QStringLiteral("Forbidden"));
}

TEST(Query, WatchFutureUsesSettledDataAtOnce)
{
    Chain c;
    // Holds the settings from outside, so their value is already there when the dependant starts.
    const auto keep = c.settings.query.subscribe([] {});
    settle();
    c.settings.replies.last().resolve(2);
    const auto sub = c.dependent.subscribe([] {});
    settle();
    EXPECT_EQ(c.dependent.get().value(), 20);
    EXPECT_EQ(c.settings.runs, 1);
}

TEST(Query, ADependantKeepsItsDependencyAliveAndReleasesItWhenDisposed)
{
    Chain c;
    auto sub = c.dependent.subscribe([] {});
    settle();
    c.settings.replies.last().resolve(1);
    settle();
    EXPECT_TRUE(c.settings.query.isActive());
    sub.reset();
    settle();
    EXPECT_FALSE(c.dependent.isActive());
    // Disposing the dependant gives up its watch, the only one on the settings, so they are
    // disposed within the same settle().
    EXPECT_FALSE(c.settings.query.isActive());
}

TEST(Query, ADependencyWatchedAfterAnAwaitSurvivesTheRerun)
{
    StateCell<int> trigger(0);
    ManualQuery customers;
    // Holds each run between its two watches, so the test can look at the moment when the new run
    // knows only the trigger.
    ReplyLog<int> gate;
    int dependentRuns = 0;
    Query<int> dependent([&](QueryRef& ref) -> QCoro::Task<int> {
        ++dependentRuns;
        ref.watch(trigger);
        auto g = gate.next();
        co_await g;
        auto watching = ref.watchFuture(customers.query);
        co_return co_await std::move(watching);
    });
    const auto sub = dependent.subscribe([] {});
    settle();
    gate.last().resolve(0);
    settle();
    customers.replies.last().resolve(7);
    settle();
    ASSERT_EQ(dependent.get().value(), 7);

    trigger.set(1);
    settle();
    ASSERT_EQ(dependentRuns, 2);
    // The new run has not watched `customers` yet, yet the previous run still holds it.
    settle();
    EXPECT_TRUE(customers.query.isActive());
    gate.last().resolve(0);
    settle();
    // The customers query kept its 7 throughout, so the second run got it without another fetch.
    EXPECT_EQ(customers.runs, 1);
    EXPECT_EQ(dependent.get().value(), 7);
}

TEST(Query, DisposingADependantWhileItAwaitsIsSafe)
{
    auto c = std::make_unique<Chain>();
    auto sub = c->dependent.subscribe([] {});
    settle();
    sub.reset();
    settle();
    EXPECT_FALSE(c->dependent.isActive());
    // The awaiting run still holds the awaited query until that settles.
    c->settings.replies.last().resolve(3);
    settle();
    // The disposed run did finish, with 30, but the result was dropped.
    EXPECT_TRUE(c->dependent.get().isLoading());
    settle();
    EXPECT_FALSE(c->settings.query.isActive());
}

TEST(Query, FutureAwaitsFreshData)
{
    ManualQuery q;
    // With no subscriber at all, asking for the future is enough to start a run.
    auto task = q.query.future();
    settle();
    ASSERT_EQ(q.runs, 1);
    q.replies.last().resolve(12);
    EXPECT_EQ(test::await(std::move(task)), 12);
    settle();
    EXPECT_FALSE(q.query.isActive());  // nothing else watches it
}

} // namespace
} // namespace orv

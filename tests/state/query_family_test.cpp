/*
 * Checks queries made per argument: calling the family with an argument gives its member, and
 * equal arguments share one run and one result. Members start when watched, are dropped after
 * their last watcher leaves, and can be run again together. Lookup works with a hash or with an
 * ordering alone. Replies from the log are resolved by hand after settle() has let the runs start,
 * so a test can drop a member, or the family, while a run is still waiting.
 */
#include "state/query_family.h"
#include "state/state_cell.h"
#include "state_test_helpers.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QString>

#include <functional>
#include <vector>

namespace orv {
namespace {

using test::settle;

struct PageArgs {
    int page = 1;
    QString search;
    bool operator==(const PageArgs&) const = default;
};

// An argument record with ordering only (no hash).
struct DateRange {
    QString from;
    QString to;
    bool operator==(const DateRange&) const = default;
    // Compares from first, and to only when those are equal. This agrees with ==: two ranges are
    // unordered only when both fields match.
    bool operator<(const DateRange& o) const { return std::tie(from, to) < std::tie(o.from, o.to); }
};

} // namespace
} // namespace orv

template <>
struct std::hash<orv::PageArgs> {
    std::size_t operator()(const orv::PageArgs& a) const noexcept
    {
        // Hashes the same two fields that == compares, so equal arguments get equal hashes.
        return qHashMulti(0, a.page, a.search);
    }
};

namespace orv {
namespace {

struct ProductsFamily {
    std::vector<PageArgs> requests;
    test::ReplyLog<QString> replies;
    QueryFamily<PageArgs, QString> family{[this](QueryRef&, const PageArgs& args) -> QCoro::Task<QString> {
        // Noted before the await, so requests counts the runs that started, answered or not.
        requests.push_back(args);
        auto reply = replies.next();
        const QString body = co_await reply;
        // The argument is read again after the await: it must still be alive.
        co_return body + QString::number(args.page) + args.search;
    }};
};

TEST(QueryFamily, EqualArgumentsShareOneQuery)
{
    ProductsFamily f;
    const auto a = f.family(PageArgs{1, QStringLiteral("soap")}).subscribe([] {});
    const auto b = f.family(PageArgs{1, QStringLiteral("soap")}).subscribe([] {});
    settle();
    ASSERT_EQ(f.requests.size(), 1u);
    f.replies.last().resolve(QStringLiteral("p"));
    EXPECT_EQ(f.family(PageArgs{1, QStringLiteral("soap")}).get().value(), QStringLiteral("p1soap"));
}

TEST(QueryFamily, DifferentArgumentsAreSeparateQueriesWithSeparateLifetimes)
{
    ProductsFamily f;
    auto first = f.family(PageArgs{1, {}}).subscribe([] {});
    const auto second = f.family(PageArgs{2, {}}).subscribe([] {});
    settle();
    ASSERT_EQ(f.requests.size(), 2u);
    f.replies.at(0).resolve(QStringLiteral("a"));
    f.replies.at(1).resolve(QStringLiteral("b"));
    EXPECT_EQ(f.family(PageArgs{1, {}}).get().value(), QStringLiteral("a1"));
    EXPECT_EQ(f.family(PageArgs{2, {}}).get().value(), QStringLiteral("b2"));

    first.reset();
    // Lets the unwatched member be disposed; page 2 still has its watcher and keeps its value.
    settle();
    EXPECT_EQ(f.family(PageArgs{2, {}}).get().value(), QStringLiteral("b2"));
    // The dropped page is fetched anew by its next watcher.
    const auto again = f.family(PageArgs{1, {}}).subscribe([] {});
    settle();
    ASSERT_EQ(f.requests.size(), 3u);
    EXPECT_EQ(f.requests.back(), (PageArgs{1, {}}));
}

TEST(QueryFamily, InvalidateAllRunsEveryStartedMemberAgain)
{
    ProductsFamily f;
    const auto a = f.family(PageArgs{1, {}}).subscribe([] {});
    const auto b = f.family(PageArgs{2, {}}).subscribe([] {});
    settle();
    f.replies.at(0).resolve(QStringLiteral("a"));
    f.replies.at(1).resolve(QStringLiteral("b"));
    f.family.invalidateAll();
    settle();
    // Two first runs plus one rerun for each member make four. Page 1 is then loading yet still
    // shows its old text.
    ASSERT_EQ(f.requests.size(), 4u);
    EXPECT_TRUE(f.family(PageArgs{1, {}}).get().isLoading());
    EXPECT_EQ(f.family(PageArgs{1, {}}).get().value(), QStringLiteral("a1"));
}

TEST(QueryFamily, AMemberDisposedMidRunFinishesHarmlessly)
{
    ProductsFamily f;
    auto sub = f.family(PageArgs{4, QStringLiteral("rice")}).subscribe([] {});
    settle();
    sub.reset();
    settle();
    // Answers the run of a dropped member; its text must not turn up in the member looked up next
    // for the same argument.
    f.replies.last().resolve(QStringLiteral("late"));
    const auto again = f.family(PageArgs{4, QStringLiteral("rice")});
    EXPECT_FALSE(again.get().hasValue());
}

TEST(QueryFamily, AFamilyOutlivedByItsRunsIsSafe)
{
    auto f = std::make_unique<ProductsFamily>();
    auto sub = f->family(PageArgs{1, {}}).subscribe([] {});
    settle();
    auto pending = f->replies.last();  // shares the reply's state
    // The family goes while a run waits and a handle is still held; the reply and the reset that
    // follow must both cope with that.
    f.reset();
    pending.resolve(QStringLiteral("x"));
    sub.reset();
    settle();
}

TEST(QueryFamily, ArgumentsWithOnlyAnOrderingWork)
{
    int runs = 0;
    QueryFamily<DateRange, int> report([&](QueryRef&, const DateRange& r) -> QCoro::Task<int> {
        ++runs;
        co_return int(r.from.size() + r.to.size());
    });
    const DateRange june{QStringLiteral("2024-06-01"), QStringLiteral("2024-06-30")};
    const auto a = report(june).subscribe([] {});
    const auto b = report(june).subscribe([] {});
    const auto c = report(DateRange{QStringLiteral("2024-07-01"), {}}).subscribe([] {});
    settle();
    // The two June watchers share one run and July has its own; June's value is 10 + 10
    // characters.
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(report(june).get().value(), 20);
}

TEST(QueryFamily, AMemberWatchesTheHoldersItDependsOn)
{
    StateCell<QString> token;
    std::vector<QString> tokens;
    QueryFamily<int, int> pages([&](QueryRef& ref, const int& page) -> QCoro::Task<int> {
        tokens.push_back(ref.watch(token));
        co_return page;
    });
    const auto a = pages(1).subscribe([] {});
    const auto b = pages(2).subscribe([] {});
    settle();
    token.set(QStringLiteral("t"));
    settle();
    // Both members watch the token, so each runs once before the change and once after it.
    EXPECT_EQ(tokens, (std::vector<QString>{QString(), QString(), QStringLiteral("t"), QStringLiteral("t")}));
}

} // namespace
} // namespace orv

// One invalidation re-run of a query watched by 20 subscribers, against a bare loop doing the
// same arithmetic and 20 callback calls.
#include "state/query.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <cstdint>
#include <functional>
#include <vector>

namespace {

// Both benchmarks call work() once per iteration and have the same number of callbacks add the
// result to a sum, so the difference between them is what the query's own machinery costs.
constexpr int kWatchers = 20;

// The unsigned arithmetic wraps modulo 2^64, so overflow is well defined for any seed.
std::uint64_t work(std::uint64_t seed)
{
    std::uint64_t acc = seed;
    for (int i = 0; i < 32; ++i)
        acc = acc * 6364136223846793005ULL + 1442695040888963407ULL;
    return acc;
}

void BM_QueryInvalidationRerun(benchmark::State& state)
{
    std::uint64_t seed = 1;
    // The seed grows on each run, so a re-run never yields the previous value again.
    orv::Query<std::uint64_t> query([&seed](orv::QueryRef&) -> QCoro::Task<std::uint64_t> { co_return work(++seed); });
    std::uint64_t sink = 0;
    std::vector<orv::Subscription> watchers;
    for (int i = 0; i < kWatchers; ++i)
        watchers.push_back(query.subscribe([&] {
            if (const auto* v = query.get().valueOrNull())
                sink += *v;
        }));
    // Delivers what subscribing posted before timing starts.
    QCoreApplication::sendPostedEvents();
    for (auto _ : state) {
        query.invalidate();
        // No event loop runs here, so posted events wait for this call.
        QCoreApplication::sendPostedEvents();
    }
    benchmark::DoNotOptimize(sink);
    // A query still loading would mean the loop had timed unfinished re-runs.
    if (query.get().isLoading())
        state.SkipWithError("the query did not settle");
}
BENCHMARK(BM_QueryInvalidationRerun);

void BM_BareLoopSameWork(benchmark::State& state)
{
    std::uint64_t seed = 1;
    std::uint64_t value = 0;
    std::uint64_t sink = 0;
    std::vector<std::function<void()>> watchers;
    for (int i = 0; i < kWatchers; ++i)
        watchers.emplace_back([&] { sink += value; });
    for (auto _ : state) {
        value = work(++seed);
        // Makes the compiler produce the value in each iteration.
        benchmark::DoNotOptimize(value);
        for (const auto& w : watchers)
            w();
    }
    benchmark::DoNotOptimize(sink);
}
BENCHMARK(BM_BareLoopSameWork);

} // namespace

// The providers layer against bare loops doing the same arithmetic: one invalidation re-run of a
// query with 20 watchers, and filling a cart with 200 lines then reading its total.
#include "providers/pos_cart.h"
#include "state/derived.h"
#include "state/query.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <functional>
#include <memory>
#include <vector>

using namespace orv;

namespace {

// Sets the state layer beside plain loops of the same size to show what its bookkeeping costs.
// Both benchmarks of the first pair use kWatchers, and both of the second fill their lines from
// products(), which makes kLines of them. Changing a constant therefore changes both sides of a
// comparison together.
constexpr int kWatchers = 20;
constexpr int kLines = 200;

void BM_QueryRerunWith20Watchers(benchmark::State& state)
{
    // Shared between the query's function and the loop below, which reads it to see that a new run
    // has begun.
    auto counter = std::make_shared<long>(0);
    Query<long> query([counter](QueryRef&) -> QCoro::Task<long> { co_return ++*counter; });
    long seen = 0;
    std::vector<Subscription> watchers;
    for (int i = 0; i < kWatchers; ++i)
        watchers.push_back(query.subscribe([&] { seen += query.get().isLoading() ? 0 : 1; }));
    QCoreApplication::processEvents();
    for (auto _ : state) {
        query.invalidate();
        const long before = *counter;
        // Both tests are needed: the counter shows that the function ran again, and the loading
        // flag that its result has arrived. With the flag alone, the old result could end the wait
        // too early.
        while (*counter == before || query.get().isLoading())
            QCoreApplication::processEvents();
    }
    benchmark::DoNotOptimize(seen);
}
BENCHMARK(BM_QueryRerunWith20Watchers);

// Calls all 20 callbacks twice per iteration, 40 calls in all, to match a query that reports
// loading and then data.
void BM_BareRerunWith20Callbacks(benchmark::State& state)
{
    long counter = 0;
    long seen = 0;
    std::vector<std::function<void()>> watchers;
    for (int i = 0; i < kWatchers; ++i)
        watchers.emplace_back([&] { seen += counter > 0 ? 1 : 0; });
    for (auto _ : state) {
        ++counter;
        for (auto& w : watchers)
            w(); // loading
        for (auto& w : watchers)
            w(); // data
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(seen);
}
BENCHMARK(BM_BareRerunWith20Callbacks);

std::vector<ApiProduct> products()
{
    std::vector<ApiProduct> out;
    for (int i = 0; i < kLines; ++i) {
        ApiProduct p;
        p.id = QStringLiteral("p-%1").arg(i);
        p.name = p.id;
        p.stock = 50;
        p.sellingPrice = 10.0 + i * 0.25;
        out.push_back(p);
    }
    return out;
}

void BM_CartAdd200LinesAndTotal(benchmark::State& state)
{
    const auto catalogue = products();
    for (auto _ : state) {
        PosCartNotifier cart;
        Derived<double> total([&cart](WatchRef& ref) { return cartSubtotal(*ref.watch(cart)); });
        // Held until the iteration ends, so the total has a subscriber while the lines are added.
        auto watch = total.subscribe([] {});
        for (const auto& p : catalogue)
            benchmark::DoNotOptimize(cart.add(p));
        benchmark::DoNotOptimize(total.get());
    }
}
BENCHMARK(BM_CartAdd200LinesAndTotal);

// The same sum over a plain vector, with quantity 1 per line and no notifications.
void BM_BareAdd200LinesAndTotal(benchmark::State& state)
{
    const auto catalogue = products();
    for (auto _ : state) {
        std::vector<PosCartItem> lines;
        for (const auto& p : catalogue)
            lines.push_back(PosCartItem{p, 1});
        double sum = 0.0;
        for (const auto& l : lines)
            sum += l.product.sellingPrice * double(l.quantity);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_BareAdd200LinesAndTotal);

} // namespace

// A 5 MB products reply read by the client: one whose single object holds 100 000 keys (refused)
// and one of 25 000 well-formed products (read, and its records built). Reported: the time from
// the request to the answer, and the longest gap between the ticks of a 5 ms timer meanwhile (the
// window must keep painting).
#include "models/catalogue_models.h"
#include "services/api_client.h"
#include "services/api_config.h"
#include "support/async.h"
#include "support/test_server.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <string>

using namespace orv;

namespace {

constexpr size_t kFiveMegabytes = 5u << 20;
// With a charset named, the test server sends the body as it is: the time measured is the
// client's, not the server's compressing.
const std::string kJson = "application/json; charset=utf-8";

std::string wideProducts()
{
    std::string text = R"({"products":[{)";
    char key[16];
    const std::string value(38, 'x');
    for (int i = 0; i < 100000; ++i) {
        std::snprintf(key, sizeof key, "k%06d", i);
        if (i)
            text += ',';
        text += '"';
        text += key;
        text += R"(":")" + value + '"';
    }
    return text + R"(}],"total":1})";
}

std::string manyProducts()
{
    Json products = Json::array();
    for (int i = 0; products.dump().size() < kFiveMegabytes && i < 100000; i += 1000) {
        for (int k = i; k < i + 1000; ++k)
            products.push_back({{"id", "p-" + std::to_string(k)},
                                {"name", "Tea leaves 500 g, batch " + std::to_string(k)},
                                {"sku", "SKU-" + std::to_string(100000 + k)},
                                {"selling_price", 250.0},
                                {"cost_price", 180.5},
                                {"stock_quantity", k % 40},
                                {"created_at", "2026-03-01T09:00:00Z"}});
    }
    return Json{{"products", products}, {"total", products.size()}}.dump();
}

class TickGaps {
public:
    TickGaps()
    {
        m_timer.setInterval(5);
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { m_longest = std::max(m_longest, m_clock.restart()); });
        m_clock.start();
        m_timer.start();
    }
    double longestMs() { return double(std::max(m_longest, m_clock.elapsed())); }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_longest = 0;
};

void readProducts(benchmark::State& state, const std::string& body, bool refused)
{
    test::TestServer server;
    ApiConfig::setBaseUrlForTesting(server.baseUrl());
    server.on("GET", "/products", test::Reply::raw(200, body, kJson));
    double longest = 0, total = 0;
    bool asExpected = true;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        TickGaps ticks;
        try {
            auto getting = ApiClient::get(QStringLiteral("/products"), QStringLiteral("tok"));
            const Json reply = test::await(std::move(getting));
            const ProductsListResponse list = ProductsListResponse::fromJson(reply);
            asExpected = asExpected && !refused && !list.products.empty();
        } catch (const ReplyShapeError&) {
            asExpected = asExpected && refused;
        }
        longest = std::max(longest, ticks.longestMs());
        total = std::max(total, double(clock.elapsed()));
    }
    ApiConfig::setBaseUrlForTesting(QString());
    if (!asExpected)
        state.SkipWithError("the reply was not refused or read as expected");
    state.counters["reply_mb"] = double(body.size()) / (1 << 20);
    state.counters["longest_gap_ms"] = longest;
    state.counters["slowest_answer_ms"] = total;
}

void BM_WideReplyRefused(benchmark::State& state)
{
    static const std::string body = wideProducts();
    readProducts(state, body, true);
}
BENCHMARK(BM_WideReplyRefused)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_LargeProductsReplyRead(benchmark::State& state)
{
    static const std::string body = manyProducts();
    readProducts(state, body, false);
}
BENCHMARK(BM_LargeProductsReplyRead)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

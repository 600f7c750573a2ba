// The till's hot paths: a scan of a product on the grid until its cart line is painted,
// rebuilding a 20-product page of the grid, a products reply of 20, 1 000 and 100 000 products
// until the grid is first painted, and repainting the window while the largest is shown.
#include "providers/app_state.h"
#include "screens/pos/cart_line_tile.h"
#include "screens/pos/cart_panel.h"
#include "screens/pos/pos_screen.h"
#include "screens/pos/product_grid.h"
#include "services/api_config.h"
#include "support/test_server.h"
#include "theme/app_theme.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QScrollBar>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTimer>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <string>

using namespace orv;

namespace {

// Measures the till from two sides. The scan and reply benchmarks run a whole PosScreen against a
// local test server, while the other two hand products straight to a ProductGrid with no network
// involved. All of them draw on the numbered products made here, which productsOf joins into
// larger catalogues. Where a server is used, its replies, the base URL and a fresh application
// state come before the screen is created, and the last two are put back after the timing loop.
Json pageOf20(int offset)
{
    Json products = Json::array();
    for (int i = 0; i < 20; ++i) {
        // The barcode pads this number to five digits, so 7 gives 6161100100007. Numbers must stay
        // below 100000, or the unsigned padding length wraps round; the largest catalogue used
        // here ends at 99999.
        const std::string n = std::to_string(offset + i);
        products.push_back(Json{{"id", "p" + n},
                                {"name", "Product number " + n + " with a longer name"},
                                {"sku", "SKU-" + n},
                                {"barcode", "61611001" + std::string(5 - n.size(), '0') + n},
                                {"categories", Json::array({Json{{"id", "c"}, {"name", "Staples"}}})},
                                {"selling_price", 50.0 + i},
                                {"stock", 100 + i},
                                {"min_stock_level", 5}});
    }
    return products;
}

// Pumps events until the condition holds and returns true, or returns false once the limit has
// passed. The condition is tested before the deadline, so one that already holds succeeds without
// handling any events.
bool spinUntil(const std::function<bool()>& done, int limitMs = 5000)
{
    QDeadlineTimer deadline(limitMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// Times the key presses of a barcode and Return up to the drawn cart panel. Loading the grid and
// emptying the cart are kept out of the figure.
void BM_ScanToCartLine(benchmark::State& state)
{
    test::TestServer server;
    // Kept in a variable because the loop later takes its barcodes from the same products the
    // server sends.
    const Json page = pageOf20(0);
    server.on("GET", "/products", test::Reply::json(Json{{"products", page}, {"total", 20}}));
    server.on("GET", "/customers", test::Reply::json(Json{{"customers", Json::array()}}));
    server.on("GET", "/payment-methods", test::Reply::json(Json{{"payment_methods", Json::array()}}));
    server.on("GET", "/organization-settings", test::Reply::json(Json{{"data", Json::array()}}));
    ApiConfig::setBaseUrlForTesting(server.baseUrl());
    AppState::resetForTesting();
    AppTheme::light(*qApp);
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* screen = new pos::PosScreen(&window);
        layout->addWidget(screen);
        window.resize(1280, 720);
        window.show();
        // The keys go to the application's focus widget, so the window has to be active before the
        // loop asks for it.
        QApplication::setActiveWindow(&window);
        (void)QTest::qWaitForWindowActive(&window);
        appState().barcodeModeProvider.set(true);
        if (!spinUntil([&] { return screen->grid()->tiles().size() == 20; })) {
            state.SkipWithError("the grid did not load");
            return;
        }
        int i = 0;
        for (auto _ : state) {
            // Each scan must start from an empty cart. Handling events while the clock is stopped
            // lets the panel drop its old line; otherwise the wait below could end at once on the
            // tile of the previous scan.
            state.PauseTiming();
            appState().posCartProvider.clear();
            QCoreApplication::processEvents();
            // Walks through the 20 products in turn, so iteration 20 scans product 0 again.
            const QString code = QString::fromStdString(page[std::size_t(i++ % 20)]["barcode"].get<std::string>());
            QWidget* target = QApplication::focusWidget();
            state.ResumeTiming();
            QTest::keyClicks(target, code);
            QTest::keyClick(target, Qt::Key_Return);
            pos::CartPanel* panel = screen->cartPanel();
            // A tile may exist before it is shown, so the wait needs both a first tile and its
            // visibility.
            while (panel->lineTiles().empty() || !panel->lineTiles().front()->isVisible())
                QCoreApplication::processEvents();
            benchmark::DoNotOptimize(panel->grab()); // painted, not just laid out
        }
    }
    AppState::resetForTesting();
    ApiConfig::setBaseUrlForTesting({});
}
BENCHMARK(BM_ScanToCartLine)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Feeds the grid directly, with callbacks that do nothing, so only building and drawing the tiles
// is timed.
void BM_GridRebuild20(benchmark::State& state)
{
    AppTheme::light(*qApp);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* grid = new pos::ProductGrid([](const ApiProduct&) {}, [] {}, &window);
    layout->addWidget(grid);
    window.resize(900, 700);
    window.show();
    std::vector<ApiProduct> pages[2];
    for (int p = 0; p < 2; ++p)
        for (const auto& j : pageOf20(p * 20))
            pages[p].push_back(ApiProduct::fromJson(j));
    // Shows the second page first, because the loop starts with the first one. Every iteration
    // then replaces p0 to p19 with p20 to p39 or the reverse, and never shows the same products
    // twice in a row.
    grid->showProducts(pages[1], {});
    int i = 0;
    for (auto _ : state) {
        grid->showProducts(pages[i++ % 2], {});
        benchmark::DoNotOptimize(grid->grab());
    }
}
BENCHMARK(BM_GridRebuild20)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// Joins pages of 20 and cuts the last one to fit: a count of 30 makes two pages and keeps ten
// products of the second.
Json productsOf(int count)
{
    Json products = Json::array();
    for (int page = 0; page * 20 < count; ++page)
        for (auto& p : pageOf20(page * 20))
            if (int(products.size()) < count)
                products.push_back(std::move(p));
    return products;
}

// A server that ignores the page size: the whole catalogue in one reply, fetched, read and shown.
void BM_ReplyToPaintedGrid(benchmark::State& state)
{
    const int count = int(state.range(0));
    test::TestServer server;
    test::Reply catalogue =
        test::Reply::json(Json{{"products", productsOf(count)}, {"total", count}, {"page", 1}, {"page_size", 20}});
    // The loopback server compresses a plain "application/json" body with brotli, which costs it
    // seconds for a large catalogue; with the charset named it sends the body as it is, so the
    // figure is the client's.
    catalogue.contentType = "application/json; charset=utf-8";
    server.on("GET", "/products", catalogue);
    server.on("GET", "/customers", test::Reply::json(Json{{"customers", Json::array()}}));
    server.on("GET", "/payment-methods", test::Reply::json(Json{{"payment_methods", Json::array()}}));
    server.on("GET", "/organization-settings", test::Reply::json(Json{{"data", Json::array()}}));
    ApiConfig::setBaseUrlForTesting(server.baseUrl());
    AppTheme::light(*qApp);
    // The longest the event loop went without serving a 10 ms timer while the reply was read:
    // the window cannot repaint for that long.
    double longestStallMs = 0;
    for (auto _ : state) {
        // A fresh state and window for each iteration make the screen fetch the catalogue again,
        // and preparing them is not timed.
        state.PauseTiming();
        AppState::resetForTesting();
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        window.resize(1280, 720);
        window.show();
        (void)QTest::qWaitForWindowExposed(&window);
        state.ResumeTiming();
        QElapsedTimer sinceTick;
        sinceTick.start();
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            // Holds the longest gap between two ticks over all iterations of a run, in
            // milliseconds. An idle loop gives about 10; a tick that comes 250 ms after the last
            // one raises the figure to 250.
            longestStallMs = std::max(longestStallMs, double(sinceTick.nsecsElapsed()) / 1e6);
            sinceTick.restart();
        });
        ticker.start(10);
        auto* screen = new pos::PosScreen(&window);
        layout->addWidget(screen);
        // Allows a minute instead of the default five seconds, as the largest reply has 100000
        // products to fetch and read.
        if (!spinUntil([&] { return screen->grid()->state() == pos::ProductGrid::State::Products; }, 60000)) {
            state.SkipWithError("the grid did not load");
            // Leaves the loop rather than the function, so the state and the base URL are still
            // reset below.
            break;
        }
        benchmark::DoNotOptimize(window.grab());
    }
    state.counters["longest_stall_ms"] = longestStallMs;
    AppState::resetForTesting();
    ApiConfig::setBaseUrlForTesting({});
}
BENCHMARK(BM_ReplyToPaintedGrid)
    ->Arg(20)
    ->Arg(1000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The whole window painted again, and scrolled by a page, while 100 000 products are shown.
void BM_RepaintWith100000Products(benchmark::State& state)
{
    AppTheme::light(*qApp);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* grid = new pos::ProductGrid([](const ApiProduct&) {}, [] {}, &window);
    layout->addWidget(grid);
    window.resize(1280, 720);
    window.show();
    (void)QTest::qWaitForWindowExposed(&window);
    std::vector<ApiProduct> products;
    for (const auto& j : productsOf(100000))
        products.push_back(ApiProduct::fromJson(j));
    grid->showProducts(products, {});
    QScrollBar* bar = grid->view()->verticalScrollBar();
    int step = 0;
    for (auto _ : state) {
        // From the second step on, this alternates between the middle of the list and one page
        // below it, so each grab has other rows to draw. Without the jump back, the bar would in
        // time stop at its end and nothing would move.
        bar->setValue((step++ % 2) ? bar->maximum() / 2 : bar->value() + bar->pageStep());
        benchmark::DoNotOptimize(window.grab());
    }
}
BENCHMARK(BM_RepaintWith100000Products)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

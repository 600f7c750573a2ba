// The till's hot paths: a scan of a product on the grid until its cart line is painted, and
// rebuilding a 20-product page of the grid.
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
#include <QDeadlineTimer>
#include <QTest>
#include <QVBoxLayout>

#include <string>

using namespace orv;

namespace {

Json pageOf20(int offset)
{
    Json products = Json::array();
    for (int i = 0; i < 20; ++i) {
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

bool spinUntil(const std::function<bool()>& done)
{
    QDeadlineTimer deadline(5000);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

void BM_ScanToCartLine(benchmark::State& state)
{
    test::TestServer server;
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
        auto* screen = new PosScreen(&window);
        layout->addWidget(screen);
        window.resize(1280, 720);
        window.show();
        QApplication::setActiveWindow(&window);
        (void)QTest::qWaitForWindowActive(&window);
        appState().barcodeModeProvider.set(true);
        if (!spinUntil([&] { return screen->grid()->tiles().size() == 20; })) {
            state.SkipWithError("the grid did not load");
            return;
        }
        int i = 0;
        for (auto _ : state) {
            state.PauseTiming();
            appState().posCartProvider.clear();
            QCoreApplication::processEvents();
            const QString code = QString::fromStdString(page[std::size_t(i++ % 20)]["barcode"].get<std::string>());
            QWidget* target = QApplication::focusWidget();
            state.ResumeTiming();
            QTest::keyClicks(target, code);
            QTest::keyClick(target, Qt::Key_Return);
            CartPanel* panel = screen->cartPanel();
            while (panel->lineTiles().empty() || !panel->lineTiles().front()->isVisible())
                QCoreApplication::processEvents();
            benchmark::DoNotOptimize(panel->grab()); // painted, not just laid out
        }
    }
    AppState::resetForTesting();
    ApiConfig::setBaseUrlForTesting({});
}
BENCHMARK(BM_ScanToCartLine)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_GridRebuild20(benchmark::State& state)
{
    AppTheme::light(*qApp);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* grid = new ProductGrid([](const ApiProduct&) {}, [] {}, &window);
    layout->addWidget(grid);
    window.resize(900, 700);
    window.show();
    std::vector<ApiProduct> pages[2];
    for (int p = 0; p < 2; ++p)
        for (const auto& j : pageOf20(p * 20))
            pages[p].push_back(ApiProduct::fromJson(j));
    grid->showProducts(pages[1], {});
    int i = 0;
    for (auto _ : state) {
        grid->showProducts(pages[i++ % 2], {});
        benchmark::DoNotOptimize(grid->grab());
    }
}
BENCHMARK(BM_GridRebuild20)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

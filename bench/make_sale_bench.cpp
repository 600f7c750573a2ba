// Make Sale with 50 lines: one keystroke in a line's quantity until the line total and the
// form's totals are repainted.
#include "providers/app_state.h"
#include "screens/sales/make_sale_line_row.h"
#include "screens/sales/make_sale_tab.h"
#include "services/api_config.h"
#include "support/test_server.h"
#include "theme/app_theme.h"
#include "widgets/decimal_line_edit.h"
#include "widgets/id_combo_box.h"
#include "widgets/totals_block.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QTest>
#include <QVBoxLayout>

#include <string>

using namespace orv;

namespace {

// Times one key press in a sale line together with drawing that line and the totals block. A local
// test server supplies 20 products and empty customer and payment method lists. The replies, base
// URL and fresh application state must be in place before the tab is built, because its products
// are loaded from there. spinUntil pumps the event loop in slices of up to 5 ms and gives up after
// 5 seconds, so a failed load skips the benchmark rather than hanging it.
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

void BM_MakeSale50LinesKeystrokeToTotals(benchmark::State& state)
{
    test::TestServer server;
    Json products = Json::array();
    for (int i = 0; i < 20; ++i) {
        const std::string n = std::to_string(i);
        // Odd products carry 16% tax and even ones none, so the form's totals mix both rates; p3,
        // for example, sells at 103.0 with tax.
        products.push_back(Json{{"id", "p" + n}, {"name", "Product number " + n}, {"sku", "SKU-" + n},
                                {"selling_price", 100.0 + i}, {"tax_rate", i % 2 ? 16.0 : 0.0}, {"stock", 50}});
    }
    server.on("GET", "/products", test::Reply::json(Json{{"products", products}, {"total", 20}}));
    server.on("GET", "/customers", test::Reply::json(Json{{"customers", Json::array()}}));
    server.on("GET", "/payment-methods", test::Reply::json(Json{{"payment_methods", Json::array()}}));
    ApiConfig::setBaseUrlForTesting(server.baseUrl());
    AppState::resetForTesting();
    AppTheme::light(*qApp);
    {
        // The window sits in its own block so that the tab is destroyed before the application
        // state is reset and the base URL is cleared below.
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* tab = new sales::MakeSaleTab(&window);
        layout->addWidget(tab);
        window.resize(1280, 720);
        window.show();
        if (!spinUntil([&] { return tab->products().size() == 20; })) {
            state.SkipWithError("the products did not load");
            return;
        }
        while (tab->lineCount() < 50)
            tab->addLine();
        for (int i = 0; i < 50; ++i) {
            IdComboBox* box = tab->line(i)->productBox();
            box->setCurrentIndex(i % 20);
            // Setting the index from code does not raise activated, which Qt keeps for a user's
            // choice, so it is emitted by hand to make the row react as if the product had been
            // picked.
            emit box->activated(i % 20);
        }
        QCoreApplication::processEvents();
        DecimalLineEdit* qty = tab->line(25)->qtyField();
        qty->setFocus();
        qty->setText(QStringLiteral("1"));
        int i = 0;
        for (auto _ : state) {
            // Alternately types a digit and takes it back, so every keystroke changes the totals.
            if (i++ % 2 == 0)
                QTest::keyClick(qty, Qt::Key_2);
            else
                QTest::keyClick(qty, Qt::Key_Backspace);
            // grab() renders the widget at once, so the drawing falls inside the timed step
            // without waiting for a paint event.
            benchmark::DoNotOptimize(tab->line(25)->grab());
            benchmark::DoNotOptimize(tab->totals()->grab());
        }
    }
    AppState::resetForTesting();
    ApiConfig::setBaseUrlForTesting({});
}
BENCHMARK(BM_MakeSale50LinesKeystrokeToTotals)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

} // namespace

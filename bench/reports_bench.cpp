// The inventory report with 1 000 and 5 000 products: from the reply's text to the first painted
// frame at 1280x720 (parse, build, lay out, paint), and one scroll step of the page after it.
#include "core/json.h"
#include "models/reports_models.h"
#include "screens/reports/inventory_report_panel.h"
#include "theme/app_theme.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <string>

using namespace orv;

namespace {

// Both benchmarks build a synthetic reply, hand it to Page, which parses it into a report view
// inside a scroll area, and render that area into an image of the same size. The first-frame
// benchmark makes a new Page in every timed iteration, while the scroll benchmark makes and paints
// one beforehand and times only the bar's move and the repaint. Both set the theme through qApp
// first, so a QApplication must already exist.
const QSize kSize(1280, 720);

// Each row follows from its index, so a given count always yields the same text. Product 7 gets
// stock 7.5, stock value 364 and status OUT_OF_STOCK (7 % 4 is 3).
std::string inventoryReply(int products)
{
    Json list = Json::array();
    const char* statuses[] = {"IN_STOCK", "IN_STOCK", "LOW_STOCK", "OUT_OF_STOCK"};
    for (int i = 0; i < products; ++i) {
        Json p{{"name", "Product number " + std::to_string(i) + " with a longer name"},
               {"sku", "SKU-" + std::to_string(100000 + i)},
               {"stock", double(i % 97) + 0.5},
               {"min_stock_level", 10},
               {"cost_price", 52.0},
               {"selling_price", 65.0},
               {"stock_value", 52.0 * (i % 97)},
               {"status", statuses[i % 4]}};
        // Rows 0, 5, 10 and so on carry no category key at all, so the reader meets both shapes.
        if (i % 5)
            p["category"] = Json{{"name", "Category " + std::to_string(i % 12)}};
        list.push_back(std::move(p));
    }
    return Json{{"summary", {{"total_products", products}, {"total_stock_value", 123456.5}, {"low_stock_items", products / 4},
                             {"out_of_stock_items", products / 4}}},
                {"products", list}}
        .dump();
}

void paint(QWidget& w, QImage& target)
{
    QPainter p(&target);
    w.render(&p);
}

// The scroll area takes ownership of the view, so both go with the Page. In the first-frame
// benchmark that teardown falls inside the timed iteration.
struct Page {
    QScrollArea scroll;
    Page(const std::string& reply)
    {
        scroll.setWidgetResizable(true);
        scroll.resize(kSize);
        const ApiInventoryReport report = ApiInventoryReport::fromJson(Json::parse(reply));
        scroll.setWidget(reports::inventoryReportView(report));
        scroll.widget()->adjustSize();
    }
};

void BM_InventoryReportFirstFrame(benchmark::State& state)
{
    AppTheme::light(*qApp);
    const std::string reply = inventoryReply(int(state.range(0)));
    QImage target(kSize, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        Page page(reply);
        paint(page.scroll, target);
    }
}
BENCHMARK(BM_InventoryReportFirstFrame)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

void BM_InventoryReportScrollStep(benchmark::State& state)
{
    AppTheme::light(*qApp);
    Page page(inventoryReply(int(state.range(0))));
    QImage target(kSize, QImage::Format_ARGB32_Premultiplied);
    // Keeps the cost of the first paint out of the timed loop.
    paint(page.scroll, target);
    QScrollBar* bar = page.scroll.verticalScrollBar();
    const int step = bar->singleStep() * QApplication::wheelScrollLines();
    for (auto _ : state) {
        const int next = bar->value() + step;
        // Wraps to the top instead of stopping at the end, where later iterations would repaint an
        // unmoved page. With a maximum of 100 and a step of 60 the values run 60, 0, 60.
        bar->setValue(next > bar->maximum() ? 0 : next);
        paint(page.scroll, target);
    }
}
BENCHMARK(BM_InventoryReportScrollStep)->Arg(1000)->Arg(5000)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

} // namespace

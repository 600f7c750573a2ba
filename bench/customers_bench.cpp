// A 50-customer page of the customer list built and painted at 1280x720, against the same texts
// as plain labels in a grid, in the same run.
#include "screens/customers/customer_rows.h"
#include "theme/app_theme.h"
#include "widgets/doc_table.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <memory>
#include <vector>

using namespace orv;

namespace {

// The gaps depend on the place in the page and not on the number, so both pages have them in the
// same rows: 17 of the 50 lack an email and 25 lack a tax number. Customer 7 gets the phone "+254
// 707 123 456" and the tax number "P050000007K".
std::vector<ApiCustomer> pageOf50(int offset)
{
    std::vector<ApiCustomer> page;
    for (int i = 0; i < 50; ++i) {
        ApiCustomer c;
        const QString n = QString::number(offset + i);
        c.id = QStringLiteral("cus_") + n;
        c.name = QStringLiteral("Customer number ") + n + QStringLiteral(" of the shop");
        if (i % 3)
            c.email = QStringLiteral("customer") + n + QStringLiteral("@example.co.ke");
        c.phone = QStringLiteral("+254 7") + n.rightJustified(2, u'0') + QStringLiteral(" 123 456");
        if (i % 2)
            c.taxNumber = QStringLiteral("P05") + n.rightJustified(7, u'0') + QStringLiteral("K");
        page.push_back(std::move(c));
    }
    return page;
}

std::vector<DocRow> rowsOf(const std::vector<ApiCustomer>& page)
{
    std::vector<DocRow> rows;
    rows.reserve(page.size());
    for (const ApiCustomer& c : page)
        rows.push_back(customers::listRow(c));
    return rows;
}

// The two pages alternate. The second is shown before the loop and the loop starts with the first,
// so each iteration replaces the texts on screen with different ones. Turning customers into rows
// happens inside the loop and is part of the time.
void BM_CustomersPage50(benchmark::State& state)
{
    AppTheme::light(*qApp);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* table = new DocTable(customers::listColumns(), &window);
    table->setRowHover(true);
    layout->addWidget(table);
    window.resize(1280, 720);
    window.show();
    const std::vector<ApiCustomer> pages[2] = {pageOf50(0), pageOf50(50)};
    table->setRows(rowsOf(pages[1]));
    QCoreApplication::processEvents();
    int i = 0;
    for (auto _ : state) {
        table->setRows(rowsOf(pages[i++ % 2]));
        benchmark::DoNotOptimize(window.grab());
    }
}
BENCHMARK(BM_CustomersPage50)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

// Each iteration makes 200 new labels, and replacing the old grid destroys the previous ones
// inside the timed loop too.
void BM_PlainLabels50(benchmark::State& state)
{
    AppTheme::light(*qApp);
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    window.resize(1280, 720);
    window.show();
    const std::vector<ApiCustomer> pages[2] = {pageOf50(0), pageOf50(50)};
    // Adding the grid to the layout makes it a child of the window as well. It is declared after
    // the window so that it is deleted first and takes itself off the window's children. In the
    // other order it would be deleted twice.
    std::unique_ptr<QWidget> grid;
    int i = 0;
    for (auto _ : state) {
        grid = std::make_unique<QWidget>();
        auto* cells = new QGridLayout(grid.get());
        int row = 0;
        for (const ApiCustomer& c : pages[i++ % 2]) {
            cells->addWidget(new QLabel(c.name), row, 0);
            cells->addWidget(new QLabel(c.email.value_or(QStringLiteral("\u2014"))), row, 1);
            cells->addWidget(new QLabel(c.phone.value_or(QStringLiteral("\u2014"))), row, 2);
            cells->addWidget(new QLabel(c.taxNumber.value_or(QStringLiteral("\u2014"))), row, 3);
            ++row;
        }
        layout->addWidget(grid.get());
        benchmark::DoNotOptimize(window.grab());
    }
}
BENCHMARK(BM_PlainLabels50)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

} // namespace

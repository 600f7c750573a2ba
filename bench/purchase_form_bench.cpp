// The purchase-order form with 50 lines: one keystroke in a line's quantity until the line total
// and the order total are repainted.
#include "screens/inventory/purchase_form.h"
#include "screens/inventory/purchase_line_row.h"
#include "theme/app_theme.h"
#include "widgets/decimal_line_edit.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>

using namespace orv;

namespace {

using inventory::PurchaseForm;
using inventory::PurchaseLineRow;

void BM_PurchaseForm50LinesKeystrokeToTotals(benchmark::State& state)
{
    AppTheme::light(*qApp);
    inventory::Order order;
    // Drops any lines a new order starts with, so the form has exactly the 50 added below.
    order.lines.clear();
    std::vector<IdComboBox::Item> products;
    for (int i = 0; i < 500; ++i)
        products.push_back({QStringLiteral("p%1").arg(i), QStringLiteral("Product number %1").arg(i)});
    // The amounts in each line agree with each other: 3 x 150.00 + 72.00 - 10.00 = 512.00.
    for (int i = 0; i < 50; ++i)
        order.lines.push_back({QStringLiteral("p%1").arg(i), QStringLiteral("3"), QStringLiteral("150.00"),
                               QStringLiteral("72.00"), QStringLiteral("10.00"), QStringLiteral("512.00")});
    {
        QScrollArea scroll;
        scroll.setWidgetResizable(true);
        auto* form = new PurchaseForm(QStringLiteral("pur_1"), order);
        scroll.setWidget(form);
        form->setProducts(products);
        scroll.resize(1280, 720);
        scroll.show();
        QCoreApplication::processEvents();
        PurchaseLineRow* line = form->lines()[25];
        DecimalLineEdit* qty = line->qtyField();
        qty->setFocus();
        // With the cursor at the end, the typed digit is appended and Backspace removes that same
        // digit, so the text is back where it began after every second iteration.
        qty->setCursorPosition(int(qty->text().size()));
        int i = 0;
        for (auto _ : state) {
            // Alternately types a digit and takes it back, so every keystroke changes both totals.
            if (i++ % 2 == 0)
                QTest::keyClick(qty, Qt::Key_2);
            else
                QTest::keyClick(qty, Qt::Key_Backspace);
            // Only the two changed widgets are drawn, which keeps the other 49 lines out of the
            // drawing time.
            benchmark::DoNotOptimize(line->totalField()->grab());
            benchmark::DoNotOptimize(form->orderTotalLabel()->grab());
        }
    }
}
BENCHMARK(BM_PurchaseForm50LinesKeystrokeToTotals)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

} // namespace

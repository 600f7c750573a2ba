// Building and saving a 30-line receipt with eTIMS data and QR code, against writing the same
// bytes to disk alone.
#include "services/receipt_service.h"

#include <benchmark/benchmark.h>

#include <QCoroTask>
#include <QSaveFile>
#include <QTemporaryDir>

namespace {

// Splits the cost of a receipt into parts by timing the full save, the file write alone and the
// document alone. All three start from the same fixed data made here, so their figures can be
// compared. The change agrees with the amounts, 10000 - 9412.5 = 587.5.
orv::ReceiptData thirtyLineReceipt()
{
    orv::ReceiptData d;
    d.saleNumber = 90210;
    d.date = orv::DateTime(2025, 3, 5, 10, 0, 0, 0, false);
    d.cashierName = QStringLiteral("Jane Wambui");
    d.customerName = QStringLiteral("Baraka Otieno");
    d.customerEmail = QStringLiteral("baraka@example.co.ke");
    d.customerPin = QStringLiteral("A001234567Z");
    for (int i = 0; i < 30; ++i)
        d.items.push_back({QStringLiteral("Product line %1 with a fairly long name").arg(i), std::nullopt, double(i % 4 + 1),
                           125.5, 0, 0, 125.5 * (i % 4 + 1)});
    d.subtotal = d.total = 9412.5;
    d.amountTendered = 10000;
    d.change = 587.5;
    d.paymentMethod = QStringLiteral("Cash");
    d.orgName = QStringLiteral("Duka Bora Traders");
    d.orgAddress = QStringLiteral("Kenyatta Avenue, Nairobi");
    d.orgPin = QStringLiteral("P051234567Q");
    d.etimsReceiptNumber = QStringLiteral("KRACU0100001234/117");
    d.etimsMrcNumber = QStringLiteral("KRAMW017202207051234");
    d.etimsSdcId = QStringLiteral("KRACU0100001234");
    d.etimsReceiptSignature = QStringLiteral("V249J5ULPGOGMNBF");
    d.etimsInternalData = QStringLiteral("XWKXEDWTMMIVJLSZNNJWEOYE6A");
    d.etimsVerificationUrl =
        QStringLiteral("https://etims.kra.go.ke/common/link/etims/receipt/indexEtimsReceiptData?Data=P051234567Q00V249J5ULPGOGMNBF");
    return d;
}

// Saves into a temporary directory that is deleted with its contents when the function ends.
void BM_ReceiptBuildAndSave(benchmark::State& state)
{
    QTemporaryDir root;
    const orv::ReceiptService service({root.path(), nullptr, nullptr, nullptr, {}});
    const orv::ReceiptData data = thirtyLineReceipt();
    for (auto _ : state) {
        // saveReceipt is a coroutine, and waitFor runs an event loop until it finishes, so the
        // time covers the whole save and not just its start.
        QString path = QCoro::waitFor(service.saveReceipt(data));
        benchmark::DoNotOptimize(path);
    }
}
BENCHMARK(BM_ReceiptBuildAndSave)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The floor: the same bytes written to the same kind of file, directly.
void BM_ReceiptWriteBytesOnly(benchmark::State& state)
{
    QTemporaryDir root;
    // The document is built once before the loop, which leaves only file work to be timed.
    const QByteArray bytes = orv::buildReceiptPdf(thirtyLineReceipt());
    const QString path = root.path() + QStringLiteral("/receipt-90210.pdf");
    for (auto _ : state) {
        // QSaveFile writes to a temporary file and commit() moves it to the final name, so each
        // iteration replaces the file of the one before.
        QSaveFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        benchmark::DoNotOptimize(file.commit());
    }
    // Reports the document's size beside the time, as the write figure depends on it.
    state.counters["bytes"] = double(bytes.size());
}
BENCHMARK(BM_ReceiptWriteBytesOnly)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The document alone, synchronously.
void BM_ReceiptBuildOnly(benchmark::State& state)
{
    // The input is made once outside the loop, so filling in the 30 lines is not counted as
    // building.
    const orv::ReceiptData data = thirtyLineReceipt();
    for (auto _ : state)
        benchmark::DoNotOptimize(orv::buildReceiptPdf(data));
}
BENCHMARK(BM_ReceiptBuildOnly)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

// The cost of the database worker: the same sales-cache statements through DbService
// (worker thread, futures, coroutines) and directly on one connection on the calling thread.
// A page of sales is one transaction on both sides, so what is measured is the worker and the
// statements, over many iterations, not one disk flush per row.
#include "core/clock.h"
#include "core/json.h"
#include "services/db_service.h"

#include <benchmark/benchmark.h>

#include <QCoro/QCoroTask>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using orv::Json;

// Has to be a multiple of kPage, or the last page would run past the end of the sales.
constexpr int kWrites = 1000;
constexpr int kPage = 20;

// A sale as the server returns it after checkout: lines plus the eTIMS receipt fields.
Json realisticSale(int n)
{
    Json items = Json::array();
    for (int i = 0; i < 4; ++i) {
        items.push_back(Json{{"id", "item-" + std::to_string(n) + "-" + std::to_string(i)},
                             {"product_id", "prod-" + std::to_string(100 + i)},
                             {"product_name", "Maize flour 2kg"},
                             {"quantity", 1 + i},
                             {"unit_price", 215.5},
                             {"tax_amount", 29.72},
                             {"total", 215.5 * (1 + i)}});
    }
    // The amounts agree with the lines: 215.5 times 1, 2, 3 and 4 comes to 2155.0, and 2200.0 paid
    // leaves 45.0 change. Only the identifiers and numbers vary with n, so the sales are nearly
    // equal in size.
    return Json{{"id", "sale-" + std::to_string(n)},
                {"sale_number", 10000 + n},
                {"customer_id", "cust-walk-in"},
                {"customer_name", "Walk-in Customer"},
                {"payment_method_id", "pm-cash"},
                {"status", "completed"},
                {"subtotal", 2155.0},
                {"tax_amount", 297.24},
                {"total_amount", 2155.0},
                {"amount_paid", 2200.0},
                {"change_amount", 45.0},
                {"created_at", "2024-05-14T09:31:22.418Z"},
                {"receipt_number", "KRA-" + std::to_string(n)},
                {"receipt_signature", "V249-J39C-FJ48-HE2W"},
                {"internal_data", "KRAJUE6HYKUPAQ6GCWA6B3UVQY"},
                {"sdc_id", "KRACU0100000123"},
                {"mrc_no", "KRAMW017202207000123"},
                {"qr_code_url", "https://etims.kra.go.ke/common/link/etims/receipt/indexEtimsReceiptData?Data=P051"},
                {"items", items}};
}

// Built on the first call and shared afterwards, so both sides write the same data.
const std::vector<Json>& sales()
{
    static const std::vector<Json> all = [] {
        std::vector<Json> v;
        for (int i = 0; i < kWrites; ++i)
            v.push_back(realisticSale(i));
        return v;
    }();
    return all;
}

// Holds both databases, each in its own folder, and is removed at program exit. The direct
// connection asks for it while being built, so the folder is finished first and therefore outlives
// that connection.
QTemporaryDir& benchRoot()
{
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/orvanta-db-bench-XXXXXX"));
    return dir;
}

// Opens the service once for the whole run, whichever benchmark comes first. The documents root
// has to be set before init(), and the flag turns true after init() has completed. Rows written by
// one benchmark are still there for the next.
void openService()
{
    static bool opened = false;
    if (opened)
        return;
    orv::DbService::setDocumentsRootForTesting(benchRoot().path() + QStringLiteral("/service"));
    QCoro::waitFor(orv::DbService::init());
    opened = true;
}

// Hands over all thousand sales in one call. The shared list is copied first because the call
// takes over the vector it is given.
QCoro::Task<> writeAllThroughService()
{
    std::vector<Json> all(sales().begin(), sales().end());
    auto caching = orv::DbService::cacheSales(std::move(all));
    co_await std::move(caching);
}

// The n-th page of 20 sales, cycling through the thousand.
std::vector<Json> page(std::int64_t n)
{
    // Page 3 covers the sales 60 to 79, and page 50 wraps round to the start since 50 * 20 % 1000
    // is 0. From then on the writes replace existing rows, so the table stops growing at a
    // thousand sales.
    const auto first = sales().begin() + (n * kPage) % kWrites;
    return std::vector<Json>(first, first + kPage);
}

// Each write is awaited before the next begins, so a page costs twenty trips to the worker. The
// rows are taken by value so that they live in the coroutine while it is suspended.
QCoro::Task<> writePageRowByRow(std::vector<Json> rows)
{
    for (Json& sale : rows) {
        auto caching = orv::DbService::cacheSale(std::move(sale));
        co_await std::move(caching);
    }
}

// The same file layout and statements, on the calling thread.
class DirectConnection {
public:
    DirectConnection()
    {
        const QString folder = benchRoot().path() + QStringLiteral("/direct");
        // SQLite creates a missing database file but not a missing folder.
        QDir().mkpath(folder);
        // The connection has its own name, which keeps it apart from Qt's default connection and
        // from others registered under different names.
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-direct"));
        m_db.setDatabaseName(folder + QStringLiteral("/orvanta_erp.db"));
        if (!m_db.open())
            throw std::runtime_error("cannot open the direct database");
        QSqlQuery q(m_db);
        if (!q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS sales_cache (sale_id TEXT PRIMARY KEY, "
                                   "json TEXT NOT NULL, fetched_at INTEGER NOT NULL)")))
            throw std::runtime_error(q.lastError().text().toStdString());
    }

    // One transaction around the page means one commit for all its rows. Without it each insert
    // would commit by itself, and the comparison with the service's page write would no longer be
    // like for like.
    void cachePage(const std::vector<Json>& rows)
    {
        if (!m_db.transaction())
            throw std::runtime_error("cannot begin");
        for (const Json& sale : rows)
            cacheSale(sale);
        if (!m_db.commit())
            throw std::runtime_error("cannot commit");
    }

    // The sale's id is the primary key, so writing a sale again replaces its row. A sale without
    // an id throws.
    void cacheSale(const Json& sale)
    {
        const std::string id = sale.at("id").get<std::string>();
        QSqlQuery q(m_db);
        q.prepare(QStringLiteral("INSERT OR REPLACE INTO sales_cache (sale_id, json, fetched_at) VALUES (?, ?, ?)"));
        q.addBindValue(orv::toQString(id));
        q.addBindValue(orv::toQString(orv::dumpCompact(sale)));
        // Dividing by 1000 turns microseconds into milliseconds: 1500000 is stored as 1500.
        q.addBindValue(QVariant::fromValue<qint64>(orv::clock::nowMicros() / 1000));
        if (!q.exec())
            throw std::runtime_error(q.lastError().text().toStdString());
    }

    std::vector<Json> cachedSales()
    {
        QSqlQuery q(m_db);
        // The rows are read once from first to last, so the driver need not keep earlier ones for
        // going back.
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("SELECT * FROM sales_cache ORDER BY fetched_at DESC LIMIT 100"));
        if (!q.exec())
            throw std::runtime_error(q.lastError().text().toStdString());
        std::vector<Json> out;
        // The query selects all columns, so the position of the text is looked up by name, once,
        // rather than for each row.
        const int jsonColumn = q.record().indexOf(QStringLiteral("json"));
        while (q.next()) {
            // Parsing is part of the reading cost. Anything but an object stops the benchmark with
            // an exception.
            Json v = orv::parseJson(q.value(jsonColumn).toString().toStdString());
            if (!v.is_object())
                throw std::runtime_error("not an object");
            out.push_back(std::move(v));
        }
        return out;
    }

private:
    QSqlDatabase m_db;
};

// Opened on first use and shared by the direct benchmarks, so opening the file and creating the
// table happen once, before their loops.
DirectConnection& direct()
{
    static DirectConnection connection;
    return connection;
}

// A fetched sales page as the sales list writes it: one transaction of 20 rows.
void BM_CacheSalesPage20_Service(benchmark::State& state)
{
    openService();
    std::int64_t n = 0;
    for (auto _ : state)
        QCoro::waitFor(orv::DbService::cacheSales(page(n++)));
    // The rate counter multiplies 20 rows by the iterations and divides by the time, and the
    // inversion turns that into seconds per row. With 500 iterations in 2 s it is 10000 rows in 2
    // s, so 0.0002 s each.
    state.counters["per_row"] =
        benchmark::Counter(kPage, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
// Wall-clock time is used because the statements run on the worker thread, where the calling
// thread's processor time would miss them.
BENCHMARK(BM_CacheSalesPage20_Service)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

// Takes its pages from the same function inside the loop, so the copying of 20 sales is paid on
// both sides and cancels out of the comparison.
void BM_CacheSalesPage20_Direct(benchmark::State& state)
{
    DirectConnection& db = direct();
    std::int64_t n = 0;
    for (auto _ : state)
        db.cachePage(page(n++));
    state.counters["per_row"] =
        benchmark::Counter(kPage, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CacheSalesPage20_Direct)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

// The same page one statement (and one commit) per sale: what a page cost before.
void BM_CacheSalesPage20_RowByRow_Service(benchmark::State& state)
{
    openService();
    std::int64_t n = 0;
    for (auto _ : state)
        QCoro::waitFor(writePageRowByRow(page(n++)));
}
BENCHMARK(BM_CacheSalesPage20_RowByRow_Service)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

// One statement through the worker and back, with no write: the worker's own round trip.
void BM_WorkerRoundTrip_Service(benchmark::State& state)
{
    openService();
    for (auto _ : state)
        benchmark::DoNotOptimize(QCoro::waitFor(orv::DbService::getSetting(QStringLiteral("selected_printer"))));
}
BENCHMARK(BM_WorkerRoundTrip_Service)->Unit(benchmark::kMicrosecond)->UseRealTime();

// All the sales are written before the loop, so the read finds enough rows even when this
// benchmark is run alone.
void BM_GetCachedSales100_Service(benchmark::State& state)
{
    openService();
    QCoro::waitFor(writeAllThroughService());
    for (auto _ : state) {
        std::vector<Json> rows = QCoro::waitFor(orv::DbService::getCachedSales());
        if (rows.size() != 100)
            state.SkipWithError("expected 100 rows");
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_GetCachedSales100_Service)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Stores the whole thousand in a single transaction, since cachePage accepts a list of any length.
// The query's limit then brings the read down to the 100 rows checked below.
void BM_GetCachedSales100_Direct(benchmark::State& state)
{
    DirectConnection& db = direct();
    db.cachePage(sales());
    for (auto _ : state) {
        std::vector<Json> rows = db.cachedSales();
        if (rows.size() != 100)
            state.SkipWithError("expected 100 rows");
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_GetCachedSales100_Direct)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

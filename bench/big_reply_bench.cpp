// Three screens given a 10 000-row reply by the stand-in service: the team list, the chart of
// accounts and the sales report. Each run signs in, opens the screen and waits until its rows are
// painted, then leaves it. Reported: the longest gap between the ticks of a 10 ms timer over the
// opening (the window must keep painting), and the resident memory before opening, with the screen
// open and after leaving it.
#include "stand_in_service.h"

#include "orvanta_erp_app.h"
#include "providers/app_state.h"
#include "router.h"
#include "services/api_client.h"
#include "services/api_config.h"
#include "services/auth_storage.h"
#include "services/credential_store.h"
#include "services/db_service.h"
#include "support/async.h"
#include "widgets/doc_table.h"
#include "widgets/list_state_view.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>

using namespace orv;

namespace {

// The rows of each reply; ORVANTA_BENCH_ROWS sets another count.
const int kRows = qEnvironmentVariableIsSet("ORVANTA_BENCH_ROWS") ? qEnvironmentVariableIntValue("ORVANTA_BENCH_ROWS") : 10000;

// The total and the page size are both kRows, so the reply describes itself as one full page and
// gives no sign of a second one to fetch.
nlohmann::ordered_json users()
{
    auto rows = nlohmann::ordered_json::array();
    for (int i = 0; i < kRows; ++i) {
        const std::string n = std::to_string(i);
        rows.push_back({{"id", "m-" + n},
                        {"email", "member" + n + "@duka.co.ke"},
                        {"first_name", "First" + n},
                        {"last_name", "Last" + n},
                        {"phone_number", "+254 700 " + n},
                        {"created_at", "2025-03-31T23:30:00Z"}});
    }
    return {{"users", rows}, {"total", kRows}, {"page", 1}, {"per", kRows}};
}

// Builds a two-level tree. The first five accounts have no parent and cover the five types in
// turn, and each later one hangs under the root that shares its remainder by five. Account 12 gets
// types[2], "equity", and the parent acc-2, which is equity too, so a child's type agrees with its
// parent's.
nlohmann::ordered_json accounts()
{
    const char* types[] = {"asset", "liability", "equity", "revenue", "expense"};
    auto rows = nlohmann::ordered_json::array();
    for (int i = 0; i < kRows; ++i) {
        const std::string n = std::to_string(i);
        nlohmann::ordered_json a{{"id", "acc-" + n},
                                 {"code", std::to_string(10000 + i)},
                                 {"name", "Account number " + n},
                                 {"account_type", types[i % 5]},
                                 {"is_system", false},
                                 {"is_active", true},
                                 {"description", "Account " + n + " of the benchmark"}};
        if (i >= 5)
            a["parent_account_id"] = "acc-" + std::to_string(i % 5);
        rows.push_back(std::move(a));
    }
    return {{"accounts", rows}, {"pagination", {{"count", kRows}, {"page", 1}, {"per", kRows}}}};
}

// Each of the three lists gets kRows entries, so this reply carries three times the rows of the
// other two. The summary figures are fixed and are not the sums of the lists.
nlohmann::ordered_json salesReport()
{
    auto methods = nlohmann::ordered_json::array();
    auto days = nlohmann::ordered_json::array();
    auto top = nlohmann::ordered_json::array();
    for (int i = 0; i < kRows; ++i) {
        const std::string n = std::to_string(i);
        methods.push_back({{"method", "Method " + n}, {"count", 1 + i % 7}, {"total", 100.0 + i}});
        days.push_back({{"date", "2026-01-01"}, {"total", 250.5 + i}, {"count", 1 + i % 9}});
        top.push_back({{"product", {{"name", "Product " + n}, {"sku", "SKU-" + n}}}, {"quantity", 3}, {"revenue", 99.5 + i}});
    }
    return {{"summary", {{"total_sales", 1234567.5}, {"total_transactions", kRows}, {"average_transaction", 123.45}}},
            {"payment_methods", methods},
            {"sales_by_date", days},
            {"top_products", top}};
}

// The second field of statm is the resident size in pages, hence the multiplication by the page
// size: 25600 pages of 4096 bytes give 100 MB. The result is 0 when the file cannot be opened or
// has fewer than two fields.
double residentMb()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

// Keeps the event loop turning for the whole time. processEvents returns as soon as nothing is
// pending, so the loop calls it again until the deadline rather than relying on one call.
void spin(int ms)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The condition is tested before the deadline, so one that came true during the last round of
// events still counts as success, even if the time has run out meanwhile.
bool spinUntil(const std::function<bool()>& done, int ms = 60000)
{
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

// The longest gap between the ticks of a 10 ms timer while it runs.
class TickGaps {
public:
    // A blocked event loop cannot deliver the timer, so the block shows up as a late tick: if
    // painting holds the thread for 180 ms, the next tick records at least about that. With
    // nothing in the way the figure stays near 10 ms.
    TickGaps()
    {
        m_timer.setInterval(10);
        m_timer.setTimerType(Qt::PreciseTimer);
        // The handler keeps a pointer to this object. The connection ends with m_timer, which is a
        // member, so the handler cannot outlive what it points to.
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_longest = std::max(m_longest, m_clock.restart());
        });
        // The clock must run before the first tick, because restart() is meaningful just on a
        // started timer.
        m_clock.start();
        m_timer.start();
    }
    double longestMs() const { return double(m_longest); }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_longest = 0;
};

// One benchmarked screen: where it lives in the application, what to set up first, and how to tell
// that it has arrived.
struct Screen {
    const char* route;
    std::function<void()> pick;                   // the section, before the screen shows
    std::function<bool(QWidget&)> painted;        // its rows are on screen
};

// A missing or hidden table counts as 0 rows, so a caller waiting for kRows goes on waiting until
// the table is both filled and visible.
int shownRows(QWidget& root, const QString& name)
{
    auto* table = root.findChild<DocTable*>(name);
    return table && table->isVisible() ? table->rowCount() : 0;
}

// The shared course of the three benchmarks. The route parameter is the service path whose reply
// is replaced, while screen.route is the application's own path. They can differ, as
// /accounting/accounts and /accounts do.
void run(benchmark::State& state, const std::string& route, const Screen& screen,
         const std::function<nlohmann::ordered_json()>& body)
{
    // Declared first, so the folder is removed after the service and the other locals declared
    // below are gone.
    QTemporaryDir dir;
    ApiClient::setTimeoutForTesting(std::chrono::seconds(60));
    AuthStorage::setSettingsPathForTesting(dir.filePath(QStringLiteral("prefs.ini")));
    AuthStorage::setCredentialStoreForTesting(std::make_shared<InMemoryCredentialStore>());
    AuthStorage::resetForTesting();
    DbService::setDocumentsRootForTesting(dir.filePath(QStringLiteral("Documents")));
    test::await(DbService::init());
    test::StandInService service;
    ApiConfig::setBaseUrlForTesting(service.baseUrl());
    AppState::resetForTesting();
    // Serialised once, before the loop, so building the big reply weighs on neither the gap nor
    // the memory readings taken later as a difference.
    const std::string reply = body().dump();
    // Other requests, sign-in among them, keep the service's own reply. The handler holds its own
    // copies of the path and the text.
    service.alterReplies([route, reply](const httplib::Request& req, httplib::Response& res) {
        if (req.method != "GET" || req.path != "/api/v1" + route)
            return;
        // The length and coding were fixed for the service's own reply; this one goes plain.
        res.set_content(reply, "application/json");
        // Headers may hold several values under one name and set_header adds to them, so the old
        // length has to be erased before the new one is set.
        res.headers.erase("Content-Encoding");
        res.headers.erase("Content-Length");
        res.set_header("Content-Length", std::to_string(reply.size()));
    });

    double gap = 0, before = 0, open = 0, after = 0;
    for (auto _ : state) {
        OrvantaErpApp root;
        if (!test::showAndSignIn(root)) {
            state.SkipWithError("no sign-in");
            return;
        }
        spin(300);
        // Freed heap goes back to the system only when trimmed: the figures are what is still held.
        malloc_trim(0);
        // The baseline: signed in and settled for 300 ms, with the screen not yet asked for.
        before = residentMb();
        {
            // The ticks start before the screen is picked and routed to, so time spent building it
            // inside go() also shows, as a delay of the next tick.
            TickGaps ticks;
            screen.pick();
            root.router().go(QString::fromUtf8(screen.route));
            if (!spinUntil([&] { return screen.painted(root); })) {
                // What the screen shows instead.
                for (ListStateView* view : root.findChildren<ListStateView*>())
                    if (view->isVisible())
                        fprintf(stderr, "%s: %d %s\n", qPrintable(view->objectName()), int(view->state()),
                                qPrintable(view->message()));
                state.SkipWithError("the rows never came");
                return;
            }
            spin(200); // the frames after the rows
            // A block is recorded when the tick after it arrives, so the figure is read after the
            // extra frames and not straight after the rows appear.
            gap = ticks.longestMs();
        }
        // No trim comes before this reading, unlike the ones before and after, so it also includes
        // heap that was freed during loading but not yet handed back.
        open = residentMb();
        // Leaving is going back to the dashboard; the screen itself stays built.
        root.router().go(QStringLiteral("/"));
        spin(500);
        malloc_trim(0);
        // Taken while root is still alive, so this is the cost of having visited the screen and
        // not of a closed application.
        after = residentMb();
    }
    state.counters["longest_gap_ms"] = gap;
    state.counters["rss_before_mb"] = before;
    state.counters["rss_open_mb"] = open;
    state.counters["rss_after_mb"] = after;
    // The state is reset and the pending events run while the local service still exists, since it
    // is destroyed when this function returns.
    AppState::resetForTesting();
    QCoreApplication::processEvents();
    ApiConfig::setBaseUrlForTesting({});
}

void BM_TeamOf10000(benchmark::State& state)
{
    run(state, "/users",
        {"/users", [] {}, [](QWidget& root) { return shownRows(root, QStringLiteral("usersTable")) == kRows; }},
        users);
}
// One iteration, because a pass includes a sign-in and a second of fixed waits (300, 200 and 500
// ms). The counters carry the result, not the reported time.
BENCHMARK(BM_TeamOf10000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The section is chosen before routing. The wait compares the model's top-level row count with
// kRows, so it ends when every account, child accounts included, is a top-level row.
void BM_ChartOf10000(benchmark::State& state)
{
    run(state, "/accounting/accounts",
        {"/accounts", [] { appState().accountsSectionProvider.set(QStringLiteral("chart")); },
         [](QWidget& root) {
             auto* list = root.findChild<QWidget*>(QStringLiteral("accountList"));
             auto* model = list ? list->findChild<QAbstractItemModel*>() : nullptr;
             return list && list->isVisible() && model && model->rowCount() == kRows;
         }},
        accounts);
}
BENCHMARK(BM_ChartOf10000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The wait ends at the first section title inside the visible panel. It does not count rows as the
// other two benchmarks do.
void BM_SalesReportOf10000(benchmark::State& state)
{
    run(state, "/reports/sales",
        {"/reports",
         [] {
             appState().reportPeriodProvider.set(QStringLiteral("all"));
             appState().reportsSectionProvider.set(QStringLiteral("sales"));
         },
         [](QWidget& root) {
             auto* panel = root.findChild<QWidget*>(QStringLiteral("salesReportPanel"));
             return panel && panel->isVisible() && panel->findChild<QWidget*>(QStringLiteral("reportSectionTitle"));
         }},
        salesReport);
}
BENCHMARK(BM_SalesReportOf10000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

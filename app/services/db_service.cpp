/*
 * Keeps app settings, the latest dashboard reply and fetched sales in a local SQLite database. The
 * query coroutines prepare their input on the calling thread, hand DbWorker a job that owns its
 * values, and suspend until the job has finished. Cached replies are stored as compact JSON text
 * beside a fetch time in milliseconds, then parsed and checked again when read. The database is
 * opened through init, which can pick up an open that beginInit started earlier; the two share one
 * pending future.
 */
#include "services/db_service.h"

#include "core/clock.h"
#include "core/json_kinds.h"
#include "services/db_worker.h"

#include <QCoroFuture>
#include <QDir>
#include <QSqlError>
#include <QSqlRecord>
#include <QStandardPaths>

#include <string>

namespace orv {

namespace {

// Empty means no override, so setting an empty root brings back the system's Documents folder.
QString& documentsRootOverride()
{
    static QString root;
    return root;
}

// Time is read on the calling thread so the injectable clock is never called from the worker.
std::int64_t nowMillis() { return clock::nowMicros() / 1000; }

// Valid JSON is not enough: a stored [1] parses but is rejected here, so callers of the cache
// getters can rely on receiving an object. The table name goes into the message to show which
// cache held the row.
Json parseStoredObject(const QString& text, const char* table)
{
    Json value = parseJson(text.toStdString());
    if (!value.is_object())
        throw ReplyShapeError(ReplyShapeError::Kind::Type, std::string("a row of ") + table + " is not a JSON object");
    return value;
}

void requireObject(const Json& value, const char* what)
{
    if (!value.is_object())
        throw ReplyShapeError(ReplyShapeError::Kind::Type, std::string(what) + " must be a JSON object");
}

// A fetch that stops early because of an error must not look like "no more rows".
void checkFetched(const QSqlQuery& query, const char* what)
{
    if (query.lastError().isValid())
        throw DbError(std::string(what) + ": " + query.lastError().text().toStdString());
}

// An age exactly at the limit is still fresh. Wide arithmetic: no overflow for any stored value.
bool isFresh(std::int64_t now, std::int64_t fetchedAt, std::int64_t maxAgeMinutes)
{
    using Wide = __int128;
    // With a limit of 5 minutes the bound is 300000 ms: an age of 300000 passes and 300001 does
    // not. A fetch time later than now, as after the clock was set back, gives a negative age and
    // counts as fresh for any limit of zero or more.
    return Wide(now) - Wide(fetchedAt) <= Wide(maxAgeMinutes) * 60000;
}

} // namespace

// Each job is submitted into a named local before it is awaited: GCC 12 can destroy a
// temporary callable inside a co_await expression twice.

QString DbService::databasePath()
{
    QString root = documentsRootOverride();
    if (root.isEmpty())
        root = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return databasePathIn(root);
}

// Only builds the path and creates no folder: a root of /home/u/Documents gives
// /home/u/Documents/OrvantaERP/orvanta_erp.db, with backslashes on Windows.
QString DbService::databasePathIn(const QString& documentsRoot)
{
    // An empty root would put the database into whatever the working directory happens to be.
    if (documentsRoot.trimmed().isEmpty())
        throw DbError("the Documents folder could not be found");
    return QDir::toNativeSeparators(QDir(documentsRoot).filePath(QStringLiteral("OrvantaERP/orvanta_erp.db")));
}

void DbService::setDocumentsRootForTesting(QString root) { documentsRootOverride() = std::move(root); }

namespace {

// The open started by beginInit and not yet claimed by init; an empty optional means there is
// none. Nothing locks it, so both functions belong on the same thread.
std::optional<QFuture<void>>& pendingOpen()
{
    static std::optional<QFuture<void>> open;
    return open;
}

} // namespace

// Starts the open without waiting, so other start-up work can go on meanwhile. The outcome of the
// open stays in the stored future until init awaits it.
void DbService::beginInit()
{
    try {
        pendingOpen() = DbWorker::instance().open(databasePath());
    } catch (const std::exception&) {
        pendingOpen().reset(); // init() finds the same fault and reports it
    }
}

QCoro::Task<> DbService::init()
{
    QFuture<void> opened;
    if (pendingOpen()) {
        opened = *pendingOpen();
        // Cleared before the wait, so the future is claimed once and a later init, for example
        // after a failed open, asks the worker again instead of awaiting the old result.
        pendingOpen().reset();
    } else {
        opened = DbWorker::instance().open(databasePath());
    }
    co_await opened;
}

// A key without a row gives nullopt, while a row holding empty text gives an empty string, so
// callers can tell unset from blank.
QCoro::Task<std::optional<QString>> DbService::getSetting(QString key)
{
    auto result = DbWorker::instance().run([key = std::move(key)](QSqlDatabase& db) -> std::optional<QString> {
        QSqlQuery q = db::exec(db, QStringLiteral("SELECT value FROM app_settings WHERE key = ?"), {key}, "read a setting");
        if (q.next())
            return q.value(0).toString();
        checkFetched(q, "read a setting");
        return std::nullopt;
    });
    co_await result.finished;
    co_return result.take();
}

QCoro::Task<> DbService::setSetting(QString key, QString value)
{
    auto done = DbWorker::instance().run([key = std::move(key), value = std::move(value)](QSqlDatabase& db) {
        db::exec(db, QStringLiteral("INSERT OR REPLACE INTO app_settings (key, value) VALUES (?, ?)"), {key, value},
                 "write a setting");
    });
    co_await done.finished;
}

QCoro::Task<> DbService::cacheAnalytics(Json reply)
{
    // Checked before anything is queued, so a reply of the wrong shape fails here and leaves the
    // cached copy in place.
    requireObject(reply, "the dashboard reply");
    const std::int64_t now = nowMillis();
    auto done = DbWorker::instance().run([reply = std::move(reply), now](QSqlDatabase& db) {
        const QString text = toQString(dumpCompact(reply));
        // One transaction: a failing insert keeps the previous copy instead of leaving none.
        db::inTransaction(db, "cache the dashboard reply", [&] {
            // Deleting first keeps the table at a single row, the reply just fetched.
            db::exec(db, QStringLiteral("DELETE FROM analytics_cache"), {}, "clear the dashboard cache");
            db::exec(db, QStringLiteral("INSERT INTO analytics_cache (json, fetched_at) VALUES (?, ?)"),
                     {text, QVariant::fromValue<qint64>(now)}, "cache the dashboard reply");
        });
    });
    co_await done.finished;
}

QCoro::Task<std::optional<Json>> DbService::getCachedAnalytics(std::int64_t maxAgeMinutes)
{
    const std::int64_t now = nowMillis();
    auto result = DbWorker::instance().run([now, maxAgeMinutes](QSqlDatabase& db) -> std::optional<Json> {
        QSqlQuery q = db::exec(db, QStringLiteral("SELECT * FROM analytics_cache ORDER BY fetched_at DESC LIMIT 1"), {},
                               "read the dashboard cache");
        if (!q.next()) {
            checkFetched(q, "read the dashboard cache");
            return std::nullopt;
        }
        const QSqlRecord row = q.record();
        const std::int64_t fetchedAt = row.value(QStringLiteral("fetched_at")).toLongLong();
        // Age is tested before parsing, so a stale row reads as no cache even if its text is
        // damaged. The row itself stays until the next cacheAnalytics or clearUserCaches.
        if (!isFresh(now, fetchedAt, maxAgeMinutes))
            return std::nullopt;
        return parseStoredObject(row.value(QStringLiteral("json")).toString(), "analytics_cache");
    });
    co_await result.finished;
    co_return result.take();
}

QCoro::Task<> DbService::cacheSale(Json sale)
{
    const std::optional<QString> id = kinds::optText(sale, "id");
    // The id is the row's key, so a sale without one is skipped silently and no job is queued.
    if (!id || id->isEmpty())
        co_return;
    const std::int64_t now = nowMillis();
    auto done = DbWorker::instance().run([saleId = *id, sale = std::move(sale), now](QSqlDatabase& db) {
        // REPLACE drops the earlier copy of a sale only through a unique key on sale_id; the
        // schema has to keep that.
        db::exec(db, QStringLiteral("INSERT OR REPLACE INTO sales_cache (sale_id, json, fetched_at) VALUES (?, ?, ?)"),
                 {saleId, toQString(dumpCompact(sale)), QVariant::fromValue<qint64>(now)}, "cache a sale");
    });
    co_await done.finished;
}

QCoro::Task<> DbService::cacheSales(std::vector<Json> sales)
{
    struct Row {
        QString id;
        QString json;
    };
    // Ids and texts are extracted before the job starts, so the worker's transaction spends its
    // time on inserts alone. Of three sales where one lacks an id, two rows are kept and the third
    // is passed over.
    std::vector<Row> rows;
    rows.reserve(sales.size());
    for (const Json& sale : sales) {
        const std::optional<QString> id = kinds::optText(sale, "id");
        if (id && !id->isEmpty())
            rows.push_back({*id, toQString(dumpCompact(sale))});
    }
    if (rows.empty())
        co_return;
    // Read once, so the whole page carries the same fetch time.
    const std::int64_t now = nowMillis();
    auto done = DbWorker::instance().run([rows = std::move(rows), now](QSqlDatabase& db) {
        // One transaction for the page: one commit instead of one per sale.
        db::inTransaction(db, "cache the sales", [&] {
            for (const Row& row : rows)
                db::exec(db, QStringLiteral("INSERT OR REPLACE INTO sales_cache (sale_id, json, fetched_at) VALUES (?, ?, ?)"),
                         {row.id, row.json, QVariant::fromValue<qint64>(now)}, "cache a sale");
        });
    });
    co_await done.finished;
}

QCoro::Task<std::vector<Json>> DbService::getCachedSales()
{
    auto result = DbWorker::instance().run([](QSqlDatabase& db) {
        // Returns at most the 100 latest fetched sales and, unlike the dashboard cache, applies no
        // age limit.
        QSqlQuery q = db::exec(db, QStringLiteral("SELECT * FROM sales_cache ORDER BY fetched_at DESC LIMIT 100"), {},
                               "read the sales cache");
        std::vector<Json> sales;
        int jsonColumn = -1;
        while (q.next()) {
            // The column position is looked up on the first row and reused for the rest; -1 marks
            // it as not yet known.
            if (jsonColumn < 0)
                jsonColumn = q.record().indexOf(QStringLiteral("json"));
            // One row that is not a JSON object fails the whole read instead of being left out of
            // the list.
            sales.push_back(parseStoredObject(q.value(jsonColumn).toString(), "sales_cache"));
        }
        checkFetched(q, "read the sales cache");
        return sales;
    });
    co_await result.finished;
    co_return result.take();
}

// Empties both caches in one transaction, so a failure cannot clear one and keep the other. Rows
// in app_settings are untouched and outlive the clearing.
QCoro::Task<> DbService::clearUserCaches()
{
    auto done = DbWorker::instance().run([](QSqlDatabase& db) {
        db::inTransaction(db, "clear the caches", [&] {
            db::exec(db, QStringLiteral("DELETE FROM analytics_cache"), {}, "clear the dashboard cache");
            db::exec(db, QStringLiteral("DELETE FROM sales_cache"), {}, "clear the sales cache");
        });
    });
    co_await done.finished;
}

} // namespace orv

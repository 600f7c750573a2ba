#include "services/db_worker.h"

#include "core/shutdown.h"
#include "services/private_files.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QThread>

#include <string>

namespace orv {

namespace db {

namespace {

[[noreturn]] void fail(const char* what, const QSqlError& error)
{
    throw DbError(std::string(what) + ": " + error.text().toStdString());
}

} // namespace

QSqlQuery exec(QSqlDatabase& connection, const QString& sql, std::initializer_list<QVariant> values,
               const char* what)
{
    QSqlQuery query(connection);
    query.setForwardOnly(true);
    if (!query.prepare(sql))
        fail(what, query.lastError());
    for (const QVariant& v : values)
        query.addBindValue(v);
    if (!query.exec())
        fail(what, query.lastError());
    return query;
}

void inTransaction(QSqlDatabase& connection, const char* what, const std::function<void()>& body)
{
    if (!connection.transaction())
        fail(what, connection.lastError());
    try {
        body();
    } catch (...) {
        connection.rollback();
        throw;
    }
    if (!connection.commit()) {
        const QSqlError error = connection.lastError();
        connection.rollback();
        fail(what, error);
    }
}

} // namespace db

namespace {

const QString kDriver = QStringLiteral("QSQLITE");
constexpr int kSchemaVersion = 1;

int userVersion(QSqlDatabase& connection)
{
    QSqlQuery query = db::exec(connection, QStringLiteral("PRAGMA user_version"), {}, "read the schema version");
    if (!query.next())
        throw DbError("read the schema version: " + query.lastError().text().toStdString());
    return query.value(0).toInt();
}

// Tables and version are written together: a first start that is interrupted leaves either
// nothing or the whole schema. IF NOT EXISTS lets a file with a partial, unversioned schema
// (left by an interrupted earlier start) complete it instead of failing on every start.
void createSchema(QSqlDatabase& connection)
{
    db::inTransaction(connection, "create the local database", [&] {
        db::exec(connection,
                 QStringLiteral("CREATE TABLE IF NOT EXISTS app_settings (key TEXT PRIMARY KEY, value TEXT NOT NULL)"),
                 {}, "create app_settings");
        db::exec(connection,
                 QStringLiteral("CREATE TABLE IF NOT EXISTS analytics_cache (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                                "json TEXT NOT NULL, fetched_at INTEGER NOT NULL)"),
                 {}, "create analytics_cache");
        db::exec(connection,
                 QStringLiteral("CREATE TABLE IF NOT EXISTS sales_cache (sale_id TEXT PRIMARY KEY, "
                                "json TEXT NOT NULL, fetched_at INTEGER NOT NULL)"),
                 {}, "create sales_cache");
        // PRAGMA takes no bound parameters; the version is a constant of this program.
        db::exec(connection, QStringLiteral("PRAGMA user_version = %1").arg(kSchemaVersion), {},
                 "write the schema version");
    });
}

DbWorker* g_instance = nullptr;

} // namespace

struct DbWorker::Private {
    QThread thread;
    QObject* context = nullptr;
    // Worker thread only.
    QSqlDatabase connection;
    QString connectionName;
    QString path;
    bool isOpen = false;
    int connectionCount = 0;
};

DbWorker& DbWorker::instance()
{
    // Created and used from the UI thread only. Its connection is closed and removed on its
    // thread in the shutdown, before the application object goes; the post routine is for a
    // program that runs no shutdown (or a worker made after it).
    if (!g_instance) {
        g_instance = new DbWorker();
        shutdown::add(shutdown::Stage::Database, &DbWorker::shutdown);
        qAddPostRoutine(&DbWorker::shutdown);
    }
    return *g_instance;
}

DbWorker::DbWorker() : d(std::make_unique<Private>())
{
    d->thread.setObjectName(QStringLiteral("orvanta-db"));
    d->context = new QObject();
    d->context->moveToThread(&d->thread);
    d->thread.start();
}

DbWorker::~DbWorker()
{
    if (d->thread.isRunning()) {
        QMetaObject::invokeMethod(d->context, [this] { closeOnWorker(); }, Qt::BlockingQueuedConnection);
        d->thread.quit();
        d->thread.wait();
    }
    delete d->context;
}

void DbWorker::shutdown()
{
    delete g_instance;
    g_instance = nullptr;
}

void DbWorker::post(std::function<void()> job)
{
    // Queued calls to one object on one thread are delivered in the order they were posted.
    QMetaObject::invokeMethod(d->context, std::move(job), Qt::QueuedConnection);
}

QFuture<void> DbWorker::open(QString path)
{
    auto promise = std::make_shared<QPromise<void>>();
    QFuture<void> future = promise->future();
    promise->start();
    post([this, promise, path = std::move(path)] {
        try {
            openOnWorker(path);
        } catch (...) {
            promise->setException(std::current_exception());
        }
        promise->finish();
    });
    return future;
}

QSqlDatabase& DbWorker::openConnection()
{
    if (!d->isOpen)
        throw DbError("database not open");
    return d->connection;
}

void DbWorker::openOnWorker(const QString& path)
{
    if (d->isOpen && d->path == path)
        return;
    closeOnWorker();

    if (!QSqlDatabase::isDriverAvailable(kDriver))
        throw DbError("the SQLite database driver \"QSQLITE\" is not available");

    // The cache holds the shop's figures and sales: its folder and file are the owner's alone,
    // made so before SQLite creates the file (and, with the file's mode, its journal).
    const QString folder = QFileInfo(path).absolutePath();
    if (!private_files::makeFolder(folder))
        throw DbError("cannot create the folder of the local database: " + QDir::toNativeSeparators(folder).toStdString());
    private_files::makeFile(path); // a failure shows when the database opens

    const QString name = QStringLiteral("orvanta-cache-%1").arg(++d->connectionCount);
    {
        QSqlDatabase connection = QSqlDatabase::addDatabase(kDriver, name);
        try {
            if (!connection.isValid())
                throw DbError("the SQLite database driver \"QSQLITE\" could not be loaded");
            connection.setDatabaseName(path);
            if (!connection.open())
                throw DbError("open the local database: " + connection.lastError().text().toStdString());
            // Reading the version is the first real access: a file that is not a database fails here.
            if (userVersion(connection) == 0)
                createSchema(connection);
        } catch (...) {
            connection.close();
            connection = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            throw;
        }
        d->connection = connection;
    }
    d->connectionName = name;
    d->path = path;
    d->isOpen = true;
}

void DbWorker::closeOnWorker()
{
    if (!d->isOpen)
        return;
    d->connection.close();
    d->connection = QSqlDatabase();
    QSqlDatabase::removeDatabase(d->connectionName);
    d->connectionName.clear();
    d->path.clear();
    d->isOpen = false;
}

} // namespace orv

/*
 * Runs the local SQLite store against real files in temporary folders and checks both its answers
 * and what it leaves on disk. The fixture points the service at a fresh documents root and
 * replaces its clock, and init() has to succeed before settings, figures or sales can be read or
 * written. Service calls return tasks that await() completes on the test thread. A SideConnection
 * then reads the file independently, or beforehand plants tables, triggers and bad rows that
 * provoke failures. Time stands still until a test calls setNow(), so stored times and ages are
 * exact.
 */
#include "services/db_service.h"

#include "core/clock.h"
#include "support/async.h"
#include "support/file_modes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <QCoro/QCoroTask>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// Readable failure output for Qt text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using orv::DbError;
using orv::DbService;
using orv::Json;
using orv::ReplyShapeError;

namespace {

constexpr std::int64_t kT0 = 1'700'000'000'000; // ms since the epoch
constexpr std::int64_t kMinute = 60'000;

// A second connection to the database file, on the test thread, to look at (or prepare)
// the file independently of the service.
class SideConnection {
public:
    // Opening may fail without throwing; the result is kept for ok(). Qt keeps connections in a
    // process-wide registry by name, so the running number stops two live side connections from
    // replacing each other.
    explicit SideConnection(const QString& path, bool readOnly = false)
        : m_name(QStringLiteral("side-%1").arg(++s_count))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(path);
        // Read-only mode keeps a check from altering the file it inspects, and SQLite will not
        // create a missing file in this mode, so a wrong path shows up as a failed open.
        if (readOnly)
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        m_ok = db.open();
    }
    ~SideConnection()
    {
        // The handle is a temporary that is gone by the end of this statement. removeDatabase()
        // needs that: Qt warns that a connection is still in use if a QSqlDatabase or query for it
        // is alive.
        QSqlDatabase::database(m_name, false).close();
        QSqlDatabase::removeDatabase(m_name);
    }
    bool ok() const { return m_ok; }

    // ASSERT_TRUE returns from this function only, so a failed statement marks the test as failed
    // while the caller carries on. The SQL is run as given, one statement per call.
    void exec(const QString& sql)
    {
        QSqlQuery q(QSqlDatabase::database(m_name, false));
        ASSERT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
    }
    // First column of every row.
    QVariantList column(const QString& sql)
    {
        // EXPECT is used here because gtest's ASSERT macros need a function returning void. After
        // a failed query the loop finds no rows and the list comes back empty.
        QSqlQuery q(QSqlDatabase::database(m_name, false));
        QVariantList out;
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString() << ": " << q.lastError().text().toStdString();
        while (q.next())
            out.push_back(q.value(0));
        return out;
    }
    QVariant scalar(const QString& sql)
    {
        const QVariantList values = column(sql);
        // No row gives an invalid QVariant, which toInt() turns into 0, the same as a stored zero.
        return values.isEmpty() ? QVariant() : values.front();
    }
    QStringList tables()
    {
        QStringList names;
        // Names starting with sqlite_ are SQLite's own, such as sqlite_sequence, which
        // AUTOINCREMENT on analytics_cache brings into being. The sort order makes the result
        // comparable with kAllTables.
        for (const QVariant& v : column(QStringLiteral(
                 "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name")))
            names << v.toString();
        return names;
    }

private:
    static inline int s_count = 0;
    QString m_name;
    bool m_ok = false;
};

// These three statements let a test build the file by hand, in full or only in part, before the
// service first opens it.
const char* const kCreateSettings = "CREATE TABLE app_settings (key TEXT PRIMARY KEY, value TEXT NOT NULL)";
const char* const kCreateAnalytics =
    "CREATE TABLE analytics_cache (id INTEGER PRIMARY KEY AUTOINCREMENT, json TEXT NOT NULL, fetched_at INTEGER NOT NULL)";
const char* const kCreateSales =
    "CREATE TABLE sales_cache (sale_id TEXT PRIMARY KEY, json TEXT NOT NULL, fetched_at INTEGER NOT NULL)";

// Kept in alphabetical order, because tables() sorts by name and the lists are compared element by
// element.
const QStringList kAllTables = {QStringLiteral("analytics_cache"), QStringLiteral("app_settings"),
                                QStringLiteral("sales_cache")};

class DbServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        DbService::setDocumentsRootForTesting(m_root.path());
        setNow(kT0);
    }
    // The clock source captures the fixture, so it must be taken away before the fixture is
    // destroyed; otherwise a later reading of the clock would go through a dangling pointer.
    void TearDown() override
    {
        orv::clock::setSource(nullptr);
        DbService::setDocumentsRootForTesting({});
    }

    void setNow(std::int64_t ms)
    {
        // The clock source delivers microseconds, hence the factor 1000: kT0 becomes
        // 1'700'000'000'000'000. The lambda reads m_nowMs at each call instead of holding a copy
        // of the time.
        m_nowMs = ms;
        orv::clock::setSource([this] { return m_nowMs * 1000; });
    }
    // Only builds the path. The folder does not exist until init() or prepareFile() makes it,
    // which the first-run test relies on.
    QString folderPath() const { return m_root.path() + QStringLiteral("/OrvantaERP"); }
    QString dbPath() const { return folderPath() + QStringLiteral("/orvanta_erp.db"); }

    // A file prepared by another program before the service opens it.
    void prepareFile(const std::vector<const char*>& statements)
    {
        ASSERT_TRUE(QDir().mkpath(folderPath()));
        // The side connection closes when this function returns, so the file is at rest by the
        // time a test calls init().
        SideConnection side(dbPath());
        ASSERT_TRUE(side.ok());
        for (const char* sql : statements)
            side.exec(QString::fromUtf8(sql));
    }

    static Json sale(const std::string& id, double total = 100.0)
    {
        // The order of the keys matters: the replacement test compares the stored text, which
        // lists them as id, sale_number, total, items.
        return Json{{"id", id}, {"sale_number", 7}, {"total", total}, {"items", Json::array({Json{{"qty", 2}}})}};
    }

    QTemporaryDir m_root;
    std::int64_t m_nowMs = kT0;
};

// ---- Opening ------------------------------------------------------------------------------

TEST_F(DbServiceTest, FirstRunCreatesFolderFileAndVersionedSchema)
{
    ASSERT_FALSE(QFileInfo::exists(folderPath()));
    orv::test::await(DbService::init());
    EXPECT_EQ(QDir::fromNativeSeparators(DbService::databasePath()), dbPath());
    ASSERT_TRUE(QFileInfo(dbPath()).isFile());

    SideConnection side(dbPath(), /*readOnly=*/true);
    ASSERT_TRUE(side.ok());
    EXPECT_EQ(side.scalar(QStringLiteral("PRAGMA user_version")).toInt(), 1);
    EXPECT_EQ(side.tables(), kAllTables);

    // The expected flags are those SQLite reports. A primary key column that was not declared NOT
    // NULL has notnull 0, so key, id and sale_id carry notNull false and primaryKey true.
    struct Column {
        const char* table;
        const char* name;
        const char* type;
        bool notNull;
        bool primaryKey;
    };
    const Column columns[] = {
        {"app_settings", "key", "TEXT", false, true},          {"app_settings", "value", "TEXT", true, false},
        {"analytics_cache", "id", "INTEGER", false, true},     {"analytics_cache", "json", "TEXT", true, false},
        {"analytics_cache", "fetched_at", "INTEGER", true, false}, {"sales_cache", "sale_id", "TEXT", false, true},
        {"sales_cache", "json", "TEXT", true, false},           {"sales_cache", "fetched_at", "INTEGER", true, false},
    };
    for (const Column& c : columns) {
        SCOPED_TRACE(std::string(c.table) + "." + c.name);
        // Joins the three properties into one text, so app_settings.key must read "TEXT|0|1" and
        // app_settings.value "TEXT|1|0". The column name notnull is quoted because NOTNULL is also
        // an SQL keyword in SQLite.
        const QVariantList info = side.column(QStringLiteral("SELECT type || '|' || \"notnull\" || '|' || pk FROM "
                                                             "pragma_table_info('%1') WHERE name = '%2'")
                                                  .arg(QString::fromUtf8(c.table), QString::fromUtf8(c.name)));
        ASSERT_EQ(info.size(), 1);
        EXPECT_EQ(info.front().toString(), QStringLiteral("%1|%2|%3")
                                               .arg(QString::fromUtf8(c.type))
                                               .arg(c.notNull ? 1 : 0)
                                               .arg(c.primaryKey ? 1 : 0));
    }
    // SQLite makes an index of its own for a TEXT primary key and stores it with null sql. Leaving
    // those out, the query finds only indexes made by a CREATE INDEX, and the schema has none.
    EXPECT_TRUE(side.column(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL"))
                    .isEmpty());
}

// The cache holds the shop's figures and sales: its folder and file are the owner's alone from the
// first start, and stay so as it is written.
TEST_F(DbServiceTest, TheCacheAndItsFolderAreTheOwnersAlone)
{
    orv::test::await(DbService::init());
    EXPECT_EQ(orv::test::modeOf(folderPath()), 0700);
    EXPECT_EQ(orv::test::modeOf(dbPath()), 0600);
    orv::test::await(DbService::cacheSales({sale("s-1"), sale("s-2")}));
    orv::test::await(DbService::setSetting(QStringLiteral("selected_printer"), QStringLiteral("Till 2")));
    // Goes through whatever files lie in the folder after the writes, hidden ones included, so a
    // journal that SQLite left beside the database would be held to the same mode.
    for (const QString& name : QDir(folderPath()).entryList(QDir::Files | QDir::Hidden))
        EXPECT_EQ(orv::test::modeOf(folderPath() + QLatin1Char('/') + name), 0600) << name.toStdString();
}

// One an earlier build left readable by others is narrowed when it opens, and keeps what it holds.
TEST_F(DbServiceTest, AnEarlierCacheReadableByOthersIsNarrowedWhenItOpens)
{
    prepareFile({kCreateSettings, kCreateAnalytics, kCreateSales,
                 "INSERT INTO app_settings (key, value) VALUES ('selected_printer', 'Till 2')", "PRAGMA user_version = 1"});
    // Gives the file mode 0644 and, below, the folder mode 0705. This has to come after
    // prepareFile(), which creates both.
    ASSERT_TRUE(QFile::setPermissions(dbPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                                    QFileDevice::ReadOther));
    ASSERT_TRUE(QFile::setPermissions(folderPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                                        QFileDevice::ReadOther | QFileDevice::ExeOther));
    orv::test::await(DbService::init());
    EXPECT_EQ(orv::test::modeOf(folderPath()), 0700);
    EXPECT_EQ(orv::test::modeOf(dbPath()), 0600);
    EXPECT_EQ(orv::test::await(DbService::getSetting(QStringLiteral("selected_printer"))), QStringLiteral("Till 2"));
}

TEST_F(DbServiceTest, ExistingVersionOneFileIsOpenedUnchanged)
{
    // Complete tables together with version 1 stand for a finished schema, so init() has nothing
    // to create and the stored row must still be readable afterwards.
    prepareFile({kCreateSettings, kCreateAnalytics, kCreateSales,
                 "INSERT INTO app_settings (key, value) VALUES ('selected_printer', 'Till 2')", "PRAGMA user_version = 1"});
    orv::test::await(DbService::init());
    EXPECT_EQ(orv::test::await(DbService::getSetting(QStringLiteral("selected_printer"))), QStringLiteral("Till 2"));
}

// A file whose schema was never completed (no version) must open and get its schema,
// keeping what it already holds.
TEST_F(DbServiceTest, UnversionedFileFromInterruptedCreationRecovers)
{
    struct Case {
        const char* name;
        std::vector<const char*> statements;
    };
    // Each case stops creation at a different point, with the version still 0. The last two
    // already hold tables, so init() must cope with a table that exists and still add those that
    // are missing.
    const std::vector<Case> cases = {
        {"empty file", {}},
        {"creation rolled back", {"BEGIN", kCreateSettings, kCreateAnalytics, "ROLLBACK"}},
        {"crash after the first table", {kCreateSettings}},
        {"crash after every table, before the version", {kCreateSettings, kCreateAnalytics, kCreateSales}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        // Replaces the fixture's root for this case, so that no case sees the file of the one
        // before it. folderPath() and dbPath() still name the fixture's root, which is why the
        // path is built by hand here.
        DbService::setDocumentsRootForTesting(root.path());
        const QString path = root.path() + QStringLiteral("/OrvantaERP/orvanta_erp.db");
        ASSERT_TRUE(QDir().mkpath(root.path() + QStringLiteral("/OrvantaERP")));
        {
            SideConnection side(path);
            ASSERT_TRUE(side.ok());
            for (const char* sql : c.statements)
                side.exec(QString::fromUtf8(sql));
            // A file whose user_version was never set reports 0, which is how the unfinished state
            // shows. The block around this closes the side connection before init() opens the
            // file.
            ASSERT_EQ(side.scalar(QStringLiteral("PRAGMA user_version")).toInt(), 0);
        }
        ASSERT_NO_THROW(orv::test::await(DbService::init()));

        // One write and one read per table shows that the three tables are usable, not merely
        // present. The clock has not moved, so the analytics copy has age 0 and counts as fresh.
        orv::test::await(DbService::setSetting(QStringLiteral("selected_printer"), QStringLiteral("Front")));
        orv::test::await(DbService::cacheSale(sale("s-1")));
        orv::test::await(DbService::cacheAnalytics(Json{{"today", 1}}));
        EXPECT_EQ(orv::test::await(DbService::getSetting(QStringLiteral("selected_printer"))), QStringLiteral("Front"));
        EXPECT_EQ(orv::test::await(DbService::getCachedSales()).size(), 1u);
        EXPECT_TRUE(orv::test::await(DbService::getCachedAnalytics(1440)).has_value());

        SideConnection check(path, true);
        EXPECT_EQ(check.scalar(QStringLiteral("PRAGMA user_version")).toInt(), 1);
        EXPECT_EQ(check.tables(), kAllTables);
    }
}

TEST_F(DbServiceTest, FailedSchemaCreationLeavesNothingHalfDone)
{
    // An index that takes the name of one table makes that CREATE fail after the first succeeded.
    prepareFile({"CREATE TABLE other (x)", "CREATE INDEX sales_cache ON other (x)"});
    EXPECT_THROW(orv::test::await(DbService::init()), DbError);
    {
        SideConnection side(dbPath(), true);
        // Version 0 and the lone table "other" show that the tables created before the failing one
        // were rolled back together with it.
        EXPECT_EQ(side.scalar(QStringLiteral("PRAGMA user_version")).toInt(), 0);
        EXPECT_EQ(side.tables(), QStringList{QStringLiteral("other")});
    }
    // A failed init() leaves no usable connection, so a later operation throws instead of working
    // on a file without its schema.
    EXPECT_THROW(orv::test::await(DbService::getSetting(QStringLiteral("k"))), DbError);

    // The temporary connection ends with this statement. With the clashing index gone, a second
    // init() in the same process must succeed, so the earlier failure may not stick.
    SideConnection(dbPath()).exec(QStringLiteral("DROP INDEX sales_cache"));
    ASSERT_NO_THROW(orv::test::await(DbService::init()));
    orv::test::await(DbService::setSetting(QStringLiteral("k"), QStringLiteral("v")));
    EXPECT_EQ(orv::test::await(DbService::getSetting(QStringLiteral("k"))), QStringLiteral("v"));
}

TEST_F(DbServiceTest, FileThatIsNotSqliteIsADbErrorAndLeavesTheDatabaseClosed)
{
    ASSERT_TRUE(QDir().mkpath(folderPath()));
    // The text is 39 bytes long and is repeated to 3900, well past SQLite's 100-byte header. An
    // empty file would not do here, since SQLite takes one for a new database, as the recovery
    // cases show.
    const QByteArray junk = QByteArray("Receipt printer notes, not a database.\n").repeated(100);
    {
        QFile f(dbPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(junk);
    }
    try {
        orv::test::await(DbService::init());
        FAIL() << "init accepted a file that is not a database";
    } catch (const DbError& e) {
        EXPECT_NE(std::string(e.what()).find("not a database"), std::string::npos) << e.what();
    }
    try {
        orv::test::await(DbService::getSetting(QStringLiteral("selected_printer")));
        FAIL() << "an operation ran without an open database";
    } catch (const DbError& e) {
        // The exact text tells this state, where no connection is open, apart from an SQL error
        // reported by the database.
        EXPECT_STREQ(e.what(), "database not open");
    }
    // The bytes must be unchanged: init() may refuse a foreign file, but it must not overwrite,
    // truncate or replace it.
    QFile f(dbPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), junk);
}

// ---- Settings -----------------------------------------------------------------------------

TEST_F(DbServiceTest, SettingsAreReadBackAndReplaced)
{
    orv::test::await(DbService::init());
    // A key that was never set gives nullopt, which keeps it apart from a setting stored as empty
    // text.
    EXPECT_EQ(orv::test::await(DbService::getSetting(QStringLiteral("selected_printer"))), std::nullopt);

    orv::test::await(DbService::setSetting(QStringLiteral("selected_printer"), QStringLiteral("EPSON TM-T20")));
    orv::test::await(DbService::setSetting(QStringLiteral("selected_printer"), QStringLiteral("Star TSP100")));
    orv::test::await(DbService::setSetting(QStringLiteral("other"), QStringLiteral("x")));
    EXPECT_EQ(orv::test::await(DbService::getSetting(QStringLiteral("selected_printer"))), QStringLiteral("Star TSP100"));

    // Values are bound, never part of the SQL text.
    const QString hostile = QStringLiteral("O'Brien'); DROP TABLE app_settings; --");
    // Used as key and as value, so both bound parameters are covered. The reads below would fail
    // if the quote had ended the string or the table had been dropped.
    orv::test::await(DbService::setSetting(hostile, hostile));
    EXPECT_EQ(orv::test::await(DbService::getSetting(hostile)), hostile);
    EXPECT_EQ(orv::test::await(DbService::getSetting(QStringLiteral("other"))), QStringLiteral("x"));

    SideConnection side(dbPath(), true);
    // Four writes leave three rows: selected_printer was written twice and replaced, next to
    // "other" and the key with the quote.
    EXPECT_EQ(side.scalar(QStringLiteral("SELECT count(*) FROM app_settings")).toInt(), 3);
}

// ---- Dashboard cache ----------------------------------------------------------------------

TEST_F(DbServiceTest, AnalyticsFreshnessBoundary)
{
    orv::test::await(DbService::init());
    const Json reply = {{"today_sales", 1250.5}, {"products", 42}};
    orv::test::await(DbService::cacheAnalytics(reply));

    struct Case {
        const char* name;
        std::int64_t ageMs;
        bool fresh;
    };
    // The limit is inclusive. 1440 minutes are 86'400'000 ms, so an age of exactly that is fresh
    // and 86'400'001 is not. The cases run in order on one row; the last moves the clock back to
    // find that row again after two stale reads.
    const Case cases[] = {
        {"just written", 0, true},
        {"exactly 1440 minutes", 1440 * kMinute, true},
        {"one millisecond older", 1440 * kMinute + 1, false},
        {"a day and an hour", 1500 * kMinute, false},
        {"back within the limit: a stale row was not deleted", 10 * kMinute, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setNow(kT0 + c.ageMs);
        const std::optional<Json> cached = orv::test::await(DbService::getCachedAnalytics(1440));
        // This must be an ASSERT, because the comparison below dereferences the optional.
        ASSERT_EQ(cached.has_value(), c.fresh);
        if (c.fresh)
            EXPECT_EQ(*cached, reply);
    }
    SideConnection side(dbPath(), true);
    EXPECT_EQ(side.scalar(QStringLiteral("SELECT count(*) FROM analytics_cache")).toInt(), 1);
}

TEST_F(DbServiceTest, AnalyticsCacheKeepsOnlyTheNewestReply)
{
    orv::test::await(DbService::init());
    EXPECT_EQ(orv::test::await(DbService::getCachedAnalytics(1440)), std::nullopt);
    orv::test::await(DbService::cacheAnalytics(Json{{"v", 1}}));
    // One second later, so that fetched_at shows which of the two replies the remaining row
    // belongs to.
    setNow(kT0 + 1000);
    orv::test::await(DbService::cacheAnalytics(Json{{"v", 2}, {"ratio", 0.1}}));

    EXPECT_EQ(orv::test::await(DbService::getCachedAnalytics(1440)), (Json{{"v", 2}, {"ratio", 0.1}}));
    SideConnection side(dbPath(), true);
    EXPECT_EQ(side.scalar(QStringLiteral("SELECT count(*) FROM analytics_cache")).toInt(), 1);
    // The stored text is compact, keeps the keys in the order they were given and writes the ratio
    // as 0.1 without extra digits.
    EXPECT_EQ(side.scalar(QStringLiteral("SELECT json FROM analytics_cache")).toString(),
              QStringLiteral("{\"v\":2,\"ratio\":0.1}"));
    EXPECT_EQ(side.scalar(QStringLiteral("SELECT fetched_at FROM analytics_cache")).toLongLong(), kT0 + 1000);
}

TEST_F(DbServiceTest, FailedAnalyticsInsertKeepsThePreviousCopy)
{
    orv::test::await(DbService::init());
    const Json good = {{"today_sales", 900}};
    orv::test::await(DbService::cacheAnalytics(good));
    // The trigger is stored in the file itself, so it also fires for inserts made through the
    // service's own connection. It refuses a row only if its text contains "poison", which leaves
    // the good reply unaffected.
    SideConnection(dbPath()).exec(QStringLiteral(
        "CREATE TRIGGER refuse BEFORE INSERT ON analytics_cache WHEN NEW.json LIKE '%poison%' "
        "BEGIN SELECT RAISE(ABORT, 'insert refused'); END"));

    setNow(kT0 + 1000);
    try {
        orv::test::await(DbService::cacheAnalytics(Json{{"poison", "secret-figure-991"}}));
        FAIL() << "the refused insert was reported as success";
    } catch (const DbError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("insert refused"), std::string::npos) << message;
        // The error should carry the database's reason but not the refused data, since messages
        // can end up in logs and the reply holds business figures.
        EXPECT_EQ(message.find("secret-figure-991"), std::string::npos) << message;
    }
    // Storing a reply removes the old row as well as adding the new one, so the failed insert must
    // also undo the removal.
    EXPECT_EQ(orv::test::await(DbService::getCachedAnalytics(1440)), good);

    // A reply that is not an object is refused before anything is deleted.
    EXPECT_THROW(orv::test::await(DbService::cacheAnalytics(Json::array({1, 2}))), ReplyShapeError);
    EXPECT_EQ(orv::test::await(DbService::getCachedAnalytics(1440)), good);
}

TEST_F(DbServiceTest, StoredRowsThatAreNotJsonObjectsAreShapeErrors)
{
    // Covers text that does not parse, valid JSON of the wrong kind (an array and a string) and an
    // object cut off in the middle. They share one error type, so callers need not tell them
    // apart.
    const char* const badTexts[] = {"not json at all", "[1,2,3]", "\"text\"", "{\"cut\":"};
    orv::test::await(DbService::init());
    for (const char* text : badTexts) {
        SCOPED_TRACE(text);
        {
            SideConnection side(dbPath());
            side.exec(QStringLiteral("DELETE FROM analytics_cache"));
            side.exec(QStringLiteral("DELETE FROM sales_cache"));
            // Stamped with kT0, the current fake time, so the row counts as fresh and its text is
            // really parsed instead of being passed over as too old.
            side.exec(QStringLiteral("INSERT INTO analytics_cache (json, fetched_at) VALUES ('%1', %2)")
                          .arg(QString::fromUtf8(text), QString::number(kT0)));
            side.exec(QStringLiteral("INSERT INTO sales_cache (sale_id, json, fetched_at) VALUES ('s', '%1', %2)")
                          .arg(QString::fromUtf8(text), QString::number(kT0)));
        }
        EXPECT_THROW(orv::test::await(DbService::getCachedAnalytics(1440)), ReplyShapeError);
        EXPECT_THROW(orv::test::await(DbService::getCachedSales()), ReplyShapeError);
    }
}

// ---- Sales cache --------------------------------------------------------------------------

TEST_F(DbServiceTest, CachedSalesAreTheNewestHundredNewestFirst)
{
    orv::test::await(DbService::init());
    for (int i = 0; i < 150; ++i) {
        // Each sale gets its own second, so the order by time is unambiguous.
        setNow(kT0 + i * 1000);
        orv::test::await(DbService::cacheSale(sale("sale-" + std::to_string(i), i)));
    }
    const std::vector<Json> sales = orv::test::await(DbService::getCachedSales());
    ASSERT_EQ(sales.size(), 100u);
    // Position 0 must hold sale-149 and position 99 sale-50; sale-0 to sale-49 fall outside the
    // limit of one hundred.
    for (std::size_t k = 0; k < sales.size(); ++k)
        ASSERT_EQ(sales[k]["id"], "sale-" + std::to_string(149 - k)) << "position " << k;
    EXPECT_EQ(sales.front(), sale("sale-149", 149));
}

TEST_F(DbServiceTest, SaleIdDecidesWhetherAndHowASaleIsStored)
{
    orv::test::await(DbService::init());
    struct Case {
        const char* name;
        Json sale;
        bool shapeError;
    };
    // A missing, empty or null id means the sale is skipped without an error, while an id of
    // another type, or a value that is not an object, is a shape error. Neither way may leave a
    // row, as the count at the end confirms.
    const std::vector<Case> cases = {
        {"no id", Json{{"total", 5}}, false},
        {"empty id", Json{{"id", ""}, {"total", 5}}, false},
        {"null id", Json{{"id", nullptr}}, false},
        {"numeric id", Json{{"id", 42}, {"total", 5}}, true},
        {"object id", Json{{"id", Json{{"v", "x"}}}}, true},
        {"not an object", Json::array({Json{{"id", "a"}}}), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.shapeError)
            EXPECT_THROW(orv::test::await(DbService::cacheSale(c.sale)), ReplyShapeError);
        else
            EXPECT_NO_THROW(orv::test::await(DbService::cacheSale(c.sale)));
    }
    SideConnection side(dbPath(), true);
    EXPECT_EQ(side.scalar(QStringLiteral("SELECT count(*) FROM sales_cache")).toInt(), 0);
}

TEST_F(DbServiceTest, CachingASaleAgainReplacesItWithTheLaterTime)
{
    orv::test::await(DbService::init());
    orv::test::await(DbService::cacheSale(sale("inv-9", 10.0)));
    // Moving the clock shows that caching a sale again renews its time along with its content,
    // which also moves it up in the newest-first order.
    setNow(kT0 + 5000);
    orv::test::await(DbService::cacheSale(sale("inv-9", 12.5)));

    SideConnection side(dbPath(), true);
    EXPECT_EQ(side.scalar(QStringLiteral("SELECT count(*) FROM sales_cache")).toInt(), 1);
    EXPECT_EQ(side.scalar(QStringLiteral("SELECT fetched_at FROM sales_cache")).toLongLong(), kT0 + 5000);
    // Stored as compact JSON text.
    EXPECT_EQ(side.scalar(QStringLiteral("SELECT json FROM sales_cache")).toString(),
              QStringLiteral("{\"id\":\"inv-9\",\"sale_number\":7,\"total\":12.5,\"items\":[{\"qty\":2}]}"));
    EXPECT_EQ(orv::test::await(DbService::getCachedSales()), std::vector<Json>{sale("inv-9", 12.5)});
}

// ---- Sign-out -----------------------------------------------------------------------------

TEST_F(DbServiceTest, ClearUserCachesForgetsFiguresAndSalesButKeepsSettings)
{
    orv::test::await(DbService::init());
    orv::test::await(DbService::setSetting(QStringLiteral("selected_printer"), QStringLiteral("Till 1")));
    orv::test::await(DbService::cacheAnalytics(Json{{"today_sales", 5}}));
    for (int i = 0; i < 3; ++i)
        orv::test::await(DbService::cacheSale(sale("s" + std::to_string(i))));

    // Sign-out drops what belongs to the user's account. The printer choice is a setting and has
    // to outlive it.
    orv::test::await(DbService::clearUserCaches());
    EXPECT_EQ(orv::test::await(DbService::getCachedAnalytics(1440)), std::nullopt);
    EXPECT_TRUE(orv::test::await(DbService::getCachedSales()).empty());
    EXPECT_EQ(orv::test::await(DbService::getSetting(QStringLiteral("selected_printer"))), QStringLiteral("Till 1"));
}

// ---- Ordering -----------------------------------------------------------------------------

TEST_F(DbServiceTest, OperationsIssuedTogetherCompleteInIssueOrder)
{
    orv::test::await(DbService::init());
    constexpr int kRounds = 40;
    std::vector<int> completed;
    // Sized in advance because the read coroutines keep references to its elements; growing the
    // vector later would leave those references dangling.
    std::vector<std::optional<QString>> reads(kRounds);
    std::vector<QCoro::Task<>> tasks;

    // The task and the tag are taken by value, so they live in the coroutine's own frame for as
    // long as it is suspended. The lambda captures nothing, since captures would belong to the
    // lambda object and not to that frame.
    auto track = [](QCoro::Task<> op, int tag, std::vector<int>& done) -> QCoro::Task<> {
        co_await std::move(op);
        done.push_back(tag);
    };
    auto trackRead = [](QCoro::Task<std::optional<QString>> op, int tag, std::vector<int>& done,
                        std::optional<QString>& out) -> QCoro::Task<> {
        out = co_await std::move(op);
        done.push_back(tag);
    };
    // Nothing is awaited until every operation has been issued.
    for (int i = 0; i < kRounds; ++i) {
        // Round i uses tag 2i for its write and 2i+1 for its read, so round 3 has 6 and 7.
        // Completion in issue order therefore yields 0 to 79 without a gap.
        tasks.push_back(track(DbService::setSetting(QStringLiteral("k"), QString::number(i)), 2 * i, completed));
        tasks.push_back(trackRead(DbService::getSetting(QStringLiteral("k")), 2 * i + 1, completed, reads[i]));
    }
    for (QCoro::Task<>& t : tasks)
        orv::test::await(std::move(t));

    std::vector<int> expected(2 * kRounds);
    for (int i = 0; i < 2 * kRounds; ++i)
        expected[i] = i;
    EXPECT_EQ(completed, expected);
    for (int i = 0; i < kRounds; ++i)
        EXPECT_EQ(reads[i], QString::number(i)) << "read " << i;
}

} // namespace

TEST_F(DbServiceTest, APageOfSalesIsStoredInOneTransaction)
{
    orv::test::await(DbService::init());
    // Two of the four entries have no usable id. They are skipped without failing the page, so two
    // rows remain.
    orv::test::await(DbService::cacheSales({sale("p-1"), Json{{"total", 3}}, sale("p-2"), Json{{"id", ""}}}));
    {
        SideConnection side(dbPath(), true);
        EXPECT_EQ(side.scalar(QStringLiteral("SELECT count(*) FROM sales_cache")).toInt(), 2);
    }

    // One refused row leaves the whole page unwritten; a sale with an id of the wrong type is
    // refused before anything is written.
    SideConnection(dbPath()).exec(QStringLiteral(
        "CREATE TRIGGER refuse BEFORE INSERT ON sales_cache WHEN NEW.sale_id = 'p-5' "
        "BEGIN SELECT RAISE(ABORT, 'insert refused'); END"));
    // p-4 is accepted before the trigger refuses p-5, so the unchanged count of 2 below proves
    // that p-4 was rolled back too.
    EXPECT_THROW(orv::test::await(DbService::cacheSales({sale("p-4"), sale("p-5")})), DbError);
    // p-6 is valid and comes first, yet it must not be stored: the ids of the whole page are
    // checked before the first insert.
    EXPECT_THROW(orv::test::await(DbService::cacheSales({sale("p-6"), Json{{"id", 7}}})), ReplyShapeError);
    SideConnection side(dbPath(), true);
    EXPECT_EQ(side.scalar(QStringLiteral("SELECT count(*) FROM sales_cache")).toInt(), 2);
}

TEST_F(DbServiceTest, WithoutADocumentsFolderThereIsNoDatabasePath)
{
    // A null path and one of blanks alone both count as no folder. Without this check the database
    // path would be built from nothing and point outside the user's documents.
    EXPECT_THROW(DbService::databasePathIn(QString()), DbError);
    EXPECT_THROW(DbService::databasePathIn(QStringLiteral("  ")), DbError);
    EXPECT_EQ(QDir::fromNativeSeparators(DbService::databasePathIn(m_root.path())), dbPath());
}

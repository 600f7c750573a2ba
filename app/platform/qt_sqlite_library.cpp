#include "platform/qt_sqlite_library.h"

#include "platform/platform_error.h"

#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>

namespace orv {

QtSqliteLibrary::~QtSqliteLibrary()
{
    if (m_check.valid())
        m_check.wait();
}

void QtSqliteLibrary::beginCheck()
{
    if (!m_check.valid())
        m_check = std::async(std::launch::async, [this] { check(); });
}

void QtSqliteLibrary::ensureAvailable()
{
    if (m_check.valid())
        m_check.get(); // rethrows what the check threw
    else
        check();
}

// The connection is made, used and removed on the calling thread, as Qt requires.
void QtSqliteLibrary::check()
{
    static const QString kDriver = QStringLiteral("QSQLITE");
    if (!QSqlDatabase::isDriverAvailable(kDriver))
        throw PlatformError(QStringLiteral("the Qt SQLite driver (QSQLITE) is not installed"));

    const QString connection = QStringLiteral("orvanta-sqlite-check");
    QString failure;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(kDriver, connection);
        db.setDatabaseName(QStringLiteral(":memory:"));
        if (!db.open()) {
            failure = db.lastError().text();
        } else {
            QSqlQuery query(db);
            if (query.exec(QStringLiteral("SELECT sqlite_version()")) && query.next())
                m_version = QStringLiteral("SQLite ") + query.value(0).toString();
            else
                failure = query.lastError().text();
            query.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    if (!failure.isEmpty())
        throw PlatformError(QStringLiteral("SQLite cannot be used: ") + failure);
}

} // namespace orv

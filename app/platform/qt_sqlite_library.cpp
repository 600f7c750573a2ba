#include "platform/qt_sqlite_library.h"

#include "platform/platform_error.h"

#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>

namespace orv {

void QtSqliteLibrary::ensureAvailable()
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

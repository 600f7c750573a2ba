#include "platform/qt_sqlite_library.h"

#include "platform/platform_error.h"

#include <QThreadPool>
#include <QtSql/QSqlDatabase>
#include <QtSql/QSqlError>
#include <QtSql/QSqlQuery>

#include <exception>
#include <memory>

namespace orv {

QtSqliteLibrary::~QtSqliteLibrary()
{
    if (m_check.valid())
        m_check.wait();
}

void QtSqliteLibrary::beginCheck()
{
    if (m_check.valid())
        return;
    auto done = std::make_shared<std::promise<void>>();
    m_check = done->get_future();
    // On the pool, not a thread of its own: the check is over long before the first frame, and
    // its thread then makes the receipts folder and the sign-in card's shadow.
    QThreadPool::globalInstance()->start([this, done] {
        try {
            check();
            done->set_value();
        } catch (...) {
            done->set_exception(std::current_exception());
        }
    });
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

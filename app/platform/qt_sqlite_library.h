#pragma once
// SQLite through Qt's QSQLITE driver plug-in.
#include "platform/sqlite_library.h"

namespace orv {

class QtSqliteLibrary final : public SqliteLibrary {
public:
    // Loads the driver and opens a throw-away in-memory database with it.
    void ensureAvailable() override;
    QString version() const override { return m_version; }

private:
    QString m_version;
};

} // namespace orv

#pragma once
// SQLite through Qt's QSQLITE driver plug-in.
#include "platform/sqlite_library.h"

#include <future>

namespace orv {

class QtSqliteLibrary final : public SqliteLibrary {
public:
    ~QtSqliteLibrary() override;

    void beginCheck() override;
    // Loads the driver and opens a throw-away in-memory database with it.
    void ensureAvailable() override;
    QString version() const override { return m_version; }

private:
    void check();

    QString m_version;
    std::future<void> m_check;
};

} // namespace orv

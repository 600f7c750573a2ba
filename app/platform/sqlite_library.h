#pragma once
// The SQLite library the local cache database runs on. Checked once at start-up, so a missing
// driver is reported as such instead of as a failing database later.
#include <QString>

namespace orv {

class SqliteLibrary {
public:
    virtual ~SqliteLibrary() = default;

    // Begins the check on a thread of its own, so that loading the library overlaps the rest
    // of start-up. The host calls it when it registers the library.
    virtual void beginCheck() {}
    // Loads the library, or waits for the check begun; throws PlatformError naming what is
    // missing.
    virtual void ensureAvailable() = 0;
    // A short description of the library in use ("SQLite 3.40.1"), empty before ensureAvailable.
    virtual QString version() const = 0;
};

} // namespace orv

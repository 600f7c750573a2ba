#pragma once
// The application's one preferences file: the service address, the session's user,
// organisation and notice count, and every other preference (never the token, which lives in
// the credential store). Each use opens it afresh, so a change by another process is seen.
#include <QString>

#include <memory>
#include <stdexcept>

class QSettings;

namespace orv {

// The preferences store could not be opened, written or cleared.
class PreferencesError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace preferences {

// Opens the file. The first open of a process also merges, once, what an earlier build wrote
// to its differently named file (keys the file already holds win; a token found there is
// dropped, never copied), then empties that file. Throws PreferencesError when the file
// cannot be read.
std::unique_ptr<QSettings> open();

// Where the file lives.
QString path();

// Uses `path` (an INI file) as the preferences file and `legacyPath` (an INI file, may be
// empty for none) as the earlier build's; both empty restore the default locations. The next
// open() merges again.
void setPathsForTesting(const QString& path, const QString& legacyPath = {});

} // namespace preferences
} // namespace orv

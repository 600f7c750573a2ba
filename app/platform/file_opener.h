#pragma once
// Opens local files with their default program and web links in the browser.
// Only absolute local paths and http/https links are accepted; everything else is refused.
#include "platform/platform_error.h"

#include <QCoroTask>
#include <QString>
#include <QUrl>

namespace orv {

// The desktop has no application set for the file's type, so nothing could open it.
class NoApplicationError : public PlatformError {
public:
    using PlatformError::PlatformError;
};

class FileOpener {
public:
    virtual ~FileOpener() = default;

    // Throws PlatformError when the path is refused or the opener fails, NoApplicationError
    // when no application is set for the file's type.
    virtual QCoro::Task<void> openFile(QString absolutePath) = 0;
    // Throws PlatformError for any scheme other than http/https, or when the opener fails.
    virtual QCoro::Task<void> openUrl(QUrl url) = 0;

    // The checks every opener applies before starting anything.
    static bool isOpenableLink(const QUrl& url);
    static bool isOpenablePath(const QString& path);
};

} // namespace orv

#pragma once
// Opens local files with their default program and web links in the browser.
// Only absolute local paths and http/https links are accepted; everything else is refused.
#include "platform/platform_error.h"

#include <QCoroTask>
#include <QString>
#include <QUrl>

namespace orv {

class FileOpener {
public:
    virtual ~FileOpener() = default;

    // Throws PlatformError when the path is refused or the opener fails.
    virtual QCoro::Task<void> openFile(QString absolutePath) = 0;
    // Throws PlatformError for any scheme other than http/https, or when the opener fails.
    virtual QCoro::Task<void> openUrl(QUrl url) = 0;

    // The checks every opener applies before starting anything.
    static bool isOpenableLink(const QUrl& url);
    static bool isOpenablePath(const QString& path);
};

} // namespace orv

#include "platform/platform_registry.h"

#include <QDir>

namespace orv {

PlatformRegistry& platform()
{
    static PlatformRegistry registry;
    return registry;
}

bool FileOpener::isOpenableLink(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

bool FileOpener::isOpenablePath(const QString& path)
{
    return !path.isEmpty() && QDir::isAbsolutePath(path) && !path.contains(QChar(0));
}

} // namespace orv

#include "platform/platform_registry.h"

#include "core/shutdown.h"

#include <QDir>

namespace orv {

PlatformRegistry& platform()
{
    // Emptied first in the shutdown (the window and what it shows go before the state); never
    // destroyed by the exit handlers, which run after the application object has gone.
    static auto* registry = [] {
        auto* made = new PlatformRegistry;
        shutdown::add(shutdown::Stage::Window, [] { platform().clear(); });
        return made;
    }();
    return *registry;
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

/*
 * Reads the screens from Qt anew on each call, so the result is a snapshot.
 */
#include "platform/qt_display_information.h"

#include <QGuiApplication>
#include <QScreen>

namespace orv {

std::vector<DisplayInfo> QtDisplayInformation::displays() const
{
    std::vector<DisplayInfo> result;
    const QScreen* primary = QGuiApplication::primaryScreen();
    const auto screens = QGuiApplication::screens();
    result.reserve(screens.size());
    for (const QScreen* screen : screens) {
        DisplayInfo info{screen->name(), screen->geometry(), screen->availableGeometry(),
                         screen->devicePixelRatio(), screen == primary};
        // The others keep Qt's order: A, B, C with B as primary becomes B, A, C.
        if (info.isPrimary)
            result.insert(result.begin(), std::move(info));
        else
            result.push_back(std::move(info));
    }
    return result;
}

} // namespace orv

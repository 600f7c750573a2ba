/*
 * Picks the signed-out window size from the displays: the primary one, else the first listed, with
 * a fixed size when there is no display or its available area is empty.
 */
#include "platform/window_sizes.h"

#include "platform/platform_registry.h"

#include <algorithm>

namespace orv {

QSize signedOutWindowSize(const std::vector<DisplayInfo>& displays)
{
    constexpr QSize preferred{1100, 680};
    const auto primary = std::find_if(displays.begin(), displays.end(), [](const DisplayInfo& d) { return d.isPrimary; });
    const DisplayInfo* screen = primary != displays.end() ? &*primary : displays.empty() ? nullptr : &displays.front();
    if (!screen || screen->availableGeometry.isEmpty())
        return preferred;
    // The minimum is applied last so that it wins: an available area of 1000x560 gives 1000x560,
    // then 1000x600.
    return preferred.boundedTo(screen->availableGeometry.size()).expandedTo(kMinimumWindowSize);
}

QSize signedOutWindowSize()
{
    const std::shared_ptr<DisplayInformation> info = platform().displayInformation();
    return signedOutWindowSize(info ? info->displays() : std::vector<DisplayInfo>{});
}

} // namespace orv

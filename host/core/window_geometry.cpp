/*
 * Multiplies origin and size by one factor: at 144 DPI, 1280 by 720 becomes 1920 by 1080.
 */
#include "window_geometry.h"

namespace orv::host {

PhysicalRect scaleToPhysical(Point origin, Size size, std::uint32_t dpi)
{
    const double scale = dpi / 96.0;
    auto scaled = [scale](std::int32_t value) { return static_cast<std::int32_t>(value * scale); };
    return {{scaled(origin.x), scaled(origin.y)}, {scaled(size.width), scaled(size.height)}};
}

} // namespace orv::host

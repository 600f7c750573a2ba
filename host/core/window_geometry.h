#pragma once
// Where the main window starts, in pixels at 96 DPI, and how that becomes physical pixels.
#include <cstdint>

namespace orv::host {

struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    std::int32_t width = 0;
    std::int32_t height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

struct PhysicalRect {
    Point origin;
    Size size;
    friend bool operator==(const PhysicalRect&, const PhysicalRect&) = default;
};

inline constexpr Point kWindowOrigin{10, 10};
inline constexpr Size kWindowSize{1280, 720};
inline constexpr std::uint32_t kBaseDpi = 96;

// Scales by dpi / 96 in double precision, each value truncated toward zero: at 120 DPI (10, 10)
// becomes (12, 12), not (13, 13).
PhysicalRect scaleToPhysical(Point origin, Size size, std::uint32_t dpi);

} // namespace orv::host

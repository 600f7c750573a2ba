/*
 * Checks how the signed-out window's size is chosen from the list of displays, using made-up
 * screens.
 */
#include "platform/window_sizes.h"

#include <gtest/gtest.h>

namespace orv {
namespace {

DisplayInfo screen(QSize available, bool primary)
{
    DisplayInfo d;
    // The full geometry is 40 taller than the available one. Confusing them would show in the
    // 1366x650 case, giving a height of 680 instead of 650.
    d.geometry = QRect(QPoint(0, 0), available + QSize(0, 40));
    d.availableGeometry = QRect(QPoint(0, 0), available);
    d.isPrimary = primary;
    return d;
}

TEST(WindowSizes, SignedOutWindowFitsThePrimaryScreenButNotBelowTheMinimum)
{
    struct Case {
        const char* what;
        std::vector<DisplayInfo> displays;
        QSize expected;
    };
    // The preferred 1100x680 is cut to the available area, then raised to 900x600: 1024x728 gives
    // 1024x680, and 800x560 gives 900x600.
    const Case cases[] = {
        {"a large screen", {screen({1920, 1040}, true)}, {1100, 680}},
        {"a 1024x768 till with a panel", {screen({1024, 728}, true)}, {1024, 680}},
        {"a short wide screen", {screen({1366, 650}, true)}, {1100, 650}},
        {"smaller than the minimum", {screen({800, 560}, true)}, {900, 600}},
        {"the primary screen, not the first listed", {screen({1920, 1040}, false), screen({1024, 728}, true)}, {1024, 680}},
        {"no primary marked: the first", {screen({1024, 728}, false)}, {1024, 680}},
        {"no screen at all", {}, {1100, 680}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(signedOutWindowSize(c.displays), c.expected) << c.what;
}

} // namespace
} // namespace orv

#pragma once
// The sizes the main window is given, in logical pixels.
#include "platform/display_info.h"

#include <QSize>

#include <vector>

namespace orv {

inline constexpr QSize kMinimumWindowSize{900, 600};

// Signed out: 1100x680, shrunk to the primary screen's available area so that a small till
// screen (1024x768) shows the whole sign-in window, its own window buttons included; never
// below the minimum size.
QSize signedOutWindowSize(const std::vector<DisplayInfo>& displays);

// The same for the screens the platform reports.
QSize signedOutWindowSize();

} // namespace orv

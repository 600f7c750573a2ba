#pragma once
// The title bar follows the user's "apps use the light theme" setting.
#include <cstdint>
#include <optional>

namespace orv::host {

// appsUseLightTheme: the setting as a 32-bit number, or none when it is missing or not a number.
// None leaves the frame as the system draws it (no flag); 0 asks for a dark bar (true), anything
// else a light one (false).
std::optional<bool> titleBarDark(std::optional<std::uint32_t> appsUseLightTheme);

} // namespace orv::host

#pragma once
// UTF-16 and UTF-8 texts at the edge of the process: the command line and the arguments that
// the application receives.
#include <cstddef>
#include <string>
#include <vector>

namespace orv::host {

// The longest argument handed on, in UTF-16 code units; the rest is dropped.
inline constexpr std::size_t kMaxArgumentUnits = 32767;

// How many leading units of a zero-terminated text are converted: at most kMaxArgumentUnits,
// one fewer when the cut would split a surrogate pair.
std::size_t utf16CutLength(const char16_t* text);

// A zero-terminated UTF-16 text as UTF-8, cut as utf16CutLength says. Null and texts that are
// not valid UTF-16 (an unpaired surrogate) give the empty text.
std::string wideToUtf8(const char16_t* text);

// One argument as it is handed on: valid UTF-8 cut to kMaxArgumentUnits UTF-16 units (never
// inside a pair), or the empty text when it is not valid UTF-8.
std::string argumentText(const char* text);

// The process's arguments after the program name (argv[0]), each as argumentText gives it.
std::vector<std::string> entryArguments(int argc, const char* const* argv);

} // namespace orv::host

#pragma once
// The one source of "now"; tests replace it to make time-dependent rules deterministic.
#include "core/date_time.h"

#include <cstdint>
#include <functional>

namespace orv::clock {

// Microseconds since the Unix epoch.
std::int64_t nowMicros();
// The current local date and time.
DateTime nowLocal();

// Replaces the time source (nullptr restores the system clock). For tests.
void setSource(std::function<std::int64_t()> source);

} // namespace orv::clock

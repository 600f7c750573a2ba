/*
 * Gives the current time from one stored function when it is set, else from the system clock;
 * nowLocal is derived from nowMicros and follows a replaced source.
 */
#include "core/clock.h"

#include <chrono>

namespace orv::clock {

namespace {
std::function<std::int64_t()>& source()
{
    static std::function<std::int64_t()> s;
    return s;
}
} // namespace

std::int64_t nowMicros()
{
    if (auto& s = source())
        return s();
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

DateTime nowLocal() { return DateTime::fromMicrosSinceEpoch(nowMicros(), false); }

void setSource(std::function<std::int64_t()> s) { source() = std::move(s); }

} // namespace orv::clock

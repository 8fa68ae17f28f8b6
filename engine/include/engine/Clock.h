// The wall clock as the game sees it: epoch seconds in a signed 32-bit integer and the local date.
// Tests set it; everything else reads it through here, never from the OS directly.
#pragma once

#include <cstdint>
#include <string>

namespace eng {

class Clock {
public:
    static int32_t now();  // seconds since the epoch
    // The local calendar date of `epochSeconds` formatted with strftime (e.g. "%Y%m%d").
    static std::string formatLocal(int32_t epochSeconds, const char* format);
    static int localDate();  // today as YYYYMMDD in local time

    // Test seam: a fixed clock that only moves when set or advanced. Advancing the system clock
    // fixes it at the system time plus the step.
    static void set(int32_t epochSeconds);
    static void advance(int32_t seconds);
    static void useSystemClock();
};

}  // namespace eng

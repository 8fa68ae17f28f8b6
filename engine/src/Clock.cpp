#include "engine/Clock.h"

#include <atomic>
#include <cstdlib>
#include <ctime>

namespace eng {
namespace {

// Atomics because the web client's worker thread may read the clock.
std::atomic<bool> fixed{false};
std::atomic<int32_t> fixedNow{0};

}  // namespace

int32_t Clock::now() {
    if (fixed.load())
        return fixedNow.load();
    // Signed 32-bit seconds, as the game stores instants.
    return static_cast<int32_t>(std::time(nullptr));
}

std::string Clock::formatLocal(int32_t epochSeconds, const char* format) {
    // localtime_r need not look at TZ again; tzset picks up a zone changed at run time.
    tzset();
    std::time_t t = epochSeconds;
    std::tm local{};
    if (!localtime_r(&t, &local))
        return "";
    char buf[128];
    size_t n = std::strftime(buf, sizeof buf, format, &local);
    return std::string(buf, n);
}

int Clock::localDate() {
    return std::atoi(formatLocal(now(), "%Y%m%d").c_str());
}

void Clock::set(int32_t epochSeconds) {
    fixedNow.store(epochSeconds);
    fixed.store(true);
}

// Wraps like a 32-bit clock would, instead of overflowing a signed sum.
void Clock::advance(int32_t seconds) {
    set(static_cast<int32_t>(static_cast<uint32_t>(now()) + static_cast<uint32_t>(seconds)));
}

void Clock::useSystemClock() {
    fixed.store(false);
}

}  // namespace eng

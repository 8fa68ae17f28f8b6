// The wall clock seam and local dates.
#include "engine/Clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

using eng::Clock;

namespace {

void setZone(const char* tz) {
    setenv("TZ", tz, 1);
    // The C library takes over a changed TZ only when tzset runs, so the variable alone is not
    // enough.
    tzset();
}

TEST(Clock, SetAndAdvanceMoveOnlyWhenAsked) {
    Clock::set(1700000000);
    EXPECT_EQ(Clock::now(), 1700000000);
    EXPECT_EQ(Clock::now(), 1700000000);
    Clock::advance(3600);
    EXPECT_EQ(Clock::now(), 1700003600);
    // A negative step moves the clock back: 1700003600 less 7200 is 1699996400.
    Clock::advance(-7200);
    EXPECT_EQ(Clock::now(), 1699996400);
    Clock::set(-5);
    EXPECT_EQ(Clock::now(), -5);
    Clock::set(INT32_MAX);
    Clock::advance(1);  // a 32-bit clock wraps
    EXPECT_EQ(Clock::now(), INT32_MIN);
}

TEST(Clock, SystemClockIsTheDefaultAndCanBeRestored) {
    int32_t system = static_cast<int32_t>(std::time(nullptr));
    // The two clocks are read one after the other and may fall in different seconds, hence the
    // tolerance.
    EXPECT_NEAR(Clock::now(), system, 2);

    Clock::set(100);
    Clock::useSystemClock();
    EXPECT_NEAR(Clock::now(), static_cast<int32_t>(std::time(nullptr)), 2);

    // Advancing the system clock fixes it at that point.
    Clock::advance(86400);
    int32_t fixed = Clock::now();
    EXPECT_NEAR(fixed, static_cast<int32_t>(std::time(nullptr)) + 86400, 2);
    // After the advance the clock stands still, so a second reading is exactly equal and needs no
    // tolerance.
    EXPECT_EQ(Clock::now(), fixed);
}

// The expected date is one decimal number, year, month and day run together, so 20240229 is 29
// February 2024. POSIX zone strings count westward, so JST-9 is nine hours ahead of UTC and EST5
// five behind.
struct LocalDate {
    const char* zone;
    int32_t epoch;
    int date;
};

// GoogleTest finds this overload by its name and uses it to print the parameter, in place of a
// dump of its bytes.
void PrintTo(const LocalDate& c, std::ostream* os) {
    *os << c.zone << " " << c.epoch;
}

class ClockLocalDate : public ::testing::TestWithParam<LocalDate> {};

TEST_P(ClockLocalDate, IsTheCalendarDayInTheZone) {
    const LocalDate& c = GetParam();
    setZone(c.zone);
    Clock::set(c.epoch);
    EXPECT_EQ(Clock::localDate(), c.date);
    // The same day must come out of the formatter, which takes its time as an argument and not
    // from the clock.
    EXPECT_EQ(Clock::formatLocal(c.epoch, "%Y%m%d"), std::to_string(c.date));
}

// 1709218800 is 2024-02-29 15:00 UTC (midnight in UTC+9); 1709269200 is 2024-03-01 05:00 UTC
// (midnight in UTC-5).
INSTANTIATE_TEST_SUITE_P(Table, ClockLocalDate,
                         ::testing::Values(LocalDate{"UTC0", 0, 19700101},
                                           LocalDate{"UTC0", -1, 19691231},
                                           LocalDate{"UTC0", INT32_MAX, 20380119},
                                           LocalDate{"UTC0", INT32_MIN, 19011213},
                                           LocalDate{"UTC0", 1709218800, 20240229},
                                           LocalDate{"JST-9", 1709218799, 20240229},
                                           LocalDate{"JST-9", 1709218800, 20240301},
                                           LocalDate{"EST5", 1709269199, 20240229},
                                           LocalDate{"EST5", 1709269200, 20240301},
                                           LocalDate{"EST5", 1709218800, 20240229}));

TEST(Clock, FormatsWithAnyPatternAndFollowsZoneChanges) {
    setZone("UTC0");
    EXPECT_EQ(Clock::formatLocal(1709218800, "%H:%M:%S"), "15:00:00");
    setZone("JST-9");
    // The same second gives a different hour once the zone has changed, so no conversion may be
    // kept from the earlier call.
    EXPECT_EQ(Clock::formatLocal(1709218800, "%H:%M:%S"), "00:00:00");
    // An empty pattern gives an empty string and is not treated as a failure.
    EXPECT_EQ(Clock::formatLocal(0, ""), "");
}

}  // namespace

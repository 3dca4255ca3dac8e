/*
 * Checks that postponeOneDay gives a later date but keeps the local time of day, counting from now
 * when the due time has already passed. The expected times are built from calendar fields in a
 * zone that each test sets for its own scope, so adding a plain 86400 seconds would fail on the
 * nights when the clocks change.
 */
#include "core/views/Postpone.h"

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "support/LocalTime.h"

namespace quorvalen::views {
namespace {

using TimeZone = test::ScopedTimeZone;

// The result depends on the zone in force, so callers create their TimeZone object first.
Time local(int year, int month, int day, int hour, int minute)
{
    return test::localTime(year, month, day, hour, minute);
}

TEST(Postpone, MovesToTheNextDayAtTheOldTimeOfDay)
{
    const TimeZone berlin("Europe/Berlin");
    struct Case
    {
        const char* what;
        Time due, now, expected;
    };
    // The case just before the clock change expects the 29th, not the 28th: 24 hours after 23:00
    // on the 27th is 00:00 on the 29th, because the night between is an hour short.
    const Case cases[] = {
        {"overdue: one day after now, at the old time",
         local(2021, 6, 9, 9, 0),
         local(2021, 6, 10, 15, 0),
         local(2021, 6, 11, 9, 0)},
        {"overdue by weeks", local(2021, 5, 1, 18, 30), local(2021, 6, 10, 8, 0), local(2021, 6, 11, 18, 30)},
        {"future: one day later", local(2021, 6, 17, 9, 0), local(2021, 6, 10, 15, 0), local(2021, 6, 18, 9, 0)},
        {"due now", local(2021, 6, 10, 15, 0), local(2021, 6, 10, 15, 0), local(2021, 6, 11, 15, 0)},
        {"across the spring-forward night",
         local(2021, 3, 27, 9, 0),
         local(2021, 3, 20, 9, 0),
         local(2021, 3, 28, 9, 0)},
        {"across the fall-back night", local(2021, 10, 30, 9, 0), local(2021, 10, 20, 9, 0), local(2021, 10, 31, 9, 0)},
        {"overdue, with now just before the clock change",
         local(2021, 3, 1, 9, 0),
         local(2021, 3, 27, 23, 0),
         local(2021, 3, 29, 9, 0)},
        {"at the end of a month and year",
         local(2021, 12, 31, 7, 15),
         local(2021, 12, 1, 0, 0),
         local(2022, 1, 1, 7, 15)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(postponeOneDay(c.due, c.now), c.expected) << c.what;
    }
    // 09:00 to 09:00 over the short night is 23 hours, over the long night 25.
    EXPECT_EQ(local(2021, 3, 28, 9, 0) - local(2021, 3, 27, 9, 0), 23 * 3600);
    EXPECT_EQ(local(2021, 10, 31, 9, 0) - local(2021, 10, 30, 9, 0), 25 * 3600);
}

TEST(Postpone, ATimeOfDayMissingOnTheNewDateStillLandsOnThatDate)
{
    const TimeZone newYork("America/New_York");
    // 02:30 does not exist on 14 March 2021 in New York.
    const Time moved = postponeOneDay(local(2021, 3, 13, 2, 30), local(2021, 3, 1, 12, 0));
    const auto seconds = static_cast<std::time_t>(moved);
    std::tm tm{};
    ASSERT_NE(localtime_r(&seconds, &tm), nullptr);
    // Read back as local fields: the date must be right even though the time of day cannot be
    // kept. tm_mon counts from 0, so 2 is March.
    EXPECT_EQ(tm.tm_mday, 14);
    EXPECT_EQ(tm.tm_mon, 2);
    EXPECT_GT(moved, local(2021, 3, 14, 1, 59));
    EXPECT_LT(moved, local(2021, 3, 14, 4, 0));
}

} // namespace
} // namespace quorvalen::views

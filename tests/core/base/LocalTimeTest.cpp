#include "core/base/LocalTime.h"

#include <gtest/gtest.h>

#include "support/LocalTime.h"

namespace quorvalen {
namespace {

struct DayEdges
{
    const char* zone;
    LocalDateTime day; // only the date is used
    Time start;        // seconds since 1970 UTC
    Time end;
};

// Days whose clocks change at or near midnight, and plain ones beside them.
const DayEdges EdgeCases[] = {
    // 2000-02-29: an ordinary leap day.
    {"UTC", {2000, 2, 29}, 951782400, 951868799},
    // Santiago: at 24:00 on 3 April 2027 the clocks go back to 23:00, so the day has 25 hours and
    // ends at 23:59:59 -04, not at the first 23:59:59 (-03).
    {"America/Santiago", {2027, 4, 3}, 1806721200, 1806811199},
    // On 5 September 2027 midnight is skipped: the day begins at 01:00 -03.
    {"America/Santiago", {2027, 9, 5}, 1820116800, 1820199599},
    // Europe/Berlin changes at 02:00: the day of the change still starts at midnight.
    {"Europe/Berlin", {2027, 3, 28}, 1806188400, 1806271199},
};

TEST(LocalTime, ADayRunsFromItsFirstSecondToTheLastBeforeTheNextDay)
{
    for (const DayEdges& edges : EdgeCases) {
        SCOPED_TRACE(std::string(edges.zone) + " " + std::to_string(edges.day.month) + "/"
                     + std::to_string(edges.day.day));
        const test::ScopedTimeZone zone(edges.zone);
        EXPECT_EQ(startOfLocalDay(edges.day.year, edges.day.month, edges.day.day), edges.start);
        EXPECT_EQ(endOfLocalDay(edges.day.year, edges.day.month, edges.day.day), edges.end);
        // The seconds just outside belong to the neighbouring days.
        EXPECT_NE(localDateTime(edges.start - 1)->day, edges.day.day);
        EXPECT_NE(localDateTime(edges.end + 1)->day, edges.day.day);
    }
}

TEST(LocalTime, ADayThatDoesNotExistHasNoEdges)
{
    const test::ScopedTimeZone zone("UTC");
    EXPECT_FALSE(startOfLocalDay(2027, 4, 31));
    EXPECT_FALSE(endOfLocalDay(2027, 2, 29));
}

} // namespace
} // namespace quorvalen

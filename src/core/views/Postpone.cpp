#include "core/views/Postpone.h"

#include <algorithm>
#include <ctime>

namespace quorvalen::views {

namespace {

constexpr Time SecondsPerDay = 86400;

} // namespace

Time postponeOneDay(Time due, Time now)
{
    const Time next = std::max(due, now) + SecondsPerDay;
    const auto nextSeconds = static_cast<std::time_t>(next);
    const auto dueSeconds = static_cast<std::time_t>(due);
    std::tm nextDay{};
    std::tm oldTime{};
    if (localtime_r(&nextSeconds, &nextDay) == nullptr || localtime_r(&dueSeconds, &oldTime) == nullptr) {
        return next;
    }
    std::tm result{};
    result.tm_year = nextDay.tm_year;
    result.tm_mon = nextDay.tm_mon;
    result.tm_mday = nextDay.tm_mday;
    result.tm_hour = oldTime.tm_hour;
    result.tm_min = oldTime.tm_min;
    result.tm_sec = oldTime.tm_sec;
    result.tm_isdst = -1;
    const std::time_t made = std::mktime(&result);
    return made == static_cast<std::time_t>(-1) ? next : static_cast<Time>(made);
}

} // namespace quorvalen::views

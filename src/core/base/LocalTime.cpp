#include "core/base/LocalTime.h"

#include <ctime>
#include <tuple>

namespace quorvalen {

std::optional<LocalDateTime> localDateTime(Time time)
{
    const auto seconds = static_cast<std::time_t>(time);
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr) {
        return std::nullopt;
    }
    // The C library counts years from 1900 and months from 0, so 124 and 0 mean January 2024.
    return LocalDateTime{
        local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

std::optional<Time> fromLocalDateTime(const LocalDateTime& local)
{
    std::tm parts{};
    parts.tm_year = local.year - 1900;
    parts.tm_mon = local.month - 1;
    parts.tm_mday = local.day;
    parts.tm_hour = local.hour;
    parts.tm_min = local.minute;
    parts.tm_sec = local.second;
    parts.tm_isdst = -1;
    // Parts that are out of range are carried over: 32 January becomes 1 February.
    const std::time_t made = std::mktime(&parts);
    if (made == static_cast<std::time_t>(-1)) {
        return std::nullopt;
    }
    return static_cast<Time>(made);
}

namespace {

// Local noon exists on every day of every zone, so it anchors the search for the day's edges.
std::optional<Time> noonOf(int year, int month, int day)
{
    constexpr int Noon = 12;
    const std::optional<Time> noon = fromLocalDateTime({year, month, day, Noon, 0, 0});
    const std::optional<LocalDateTime> back = noon ? localDateTime(*noon) : std::nullopt;
    if (!back || back->year != year || back->month != month || back->day != day) {
        return std::nullopt; // a day that does not exist, such as 31 April
    }
    return noon;
}

bool before(const LocalDateTime& local, int year, int month, int day)
{
    return std::tie(local.year, local.month, local.day) < std::tie(year, month, day);
}

// The first second in (low, high] whose local date is not before the given day; low must be before
// it and high must not. Local dates only move forward across a day's edges in real zones.
std::optional<Time> firstSecondOf(Time low, Time high, int year, int month, int day)
{
    while (high - low > 1) {
        const Time middle = low + (high - low) / 2;
        const std::optional<LocalDateTime> local = localDateTime(middle);
        if (!local) {
            return std::nullopt;
        }
        (before(*local, year, month, day) ? low : high) = middle;
    }
    return high;
}

constexpr Time Hours24 = 24 * 3600;
constexpr Time Hours36 = 36 * 3600;

} // namespace

std::optional<Time> startOfLocalDay(int year, int month, int day)
{
    const std::optional<Time> noon = noonOf(year, month, day);
    if (!noon) {
        return std::nullopt;
    }
    return firstSecondOf(*noon - Hours36, *noon, year, month, day);
}

std::optional<Time> endOfLocalDay(int year, int month, int day)
{
    const std::optional<Time> noon = noonOf(year, month, day);
    if (!noon) {
        return std::nullopt;
    }
    // A day after noon is the next day's late morning or early afternoon, whatever the clocks did.
    const std::optional<LocalDateTime> next = localDateTime(*noon + Hours24);
    if (!next) {
        return std::nullopt;
    }
    const std::optional<Time> nextStart = firstSecondOf(*noon, *noon + Hours36, next->year, next->month, next->day);
    return nextStart ? std::optional<Time>(*nextStart - 1) : std::nullopt;
}

} // namespace quorvalen

/*
 * Converts between calendar times and local dates through the C library.
 */
#include "core/base/LocalTime.h"

#include <ctime>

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

} // namespace quorvalen

#pragma once

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "core/base/Types.h"

namespace quorvalen::test {

// 1999-03-07 15:05:00 UTC, a Sunday; the tests that use it run with TZ=UTC.
inline constexpr Time SundayAfternoon = 920819100;

// Sets TZ for the lifetime of the object and puts the old value back afterwards.
class ScopedTimeZone
{
public:
    explicit ScopedTimeZone(const char* zone)
    {
        if (const char* old = std::getenv("TZ")) {
            m_old = old;
        }
        setenv("TZ", zone, 1);
        tzset();
    }
    ScopedTimeZone(const ScopedTimeZone&) = delete;
    ScopedTimeZone& operator=(const ScopedTimeZone&) = delete;
    ~ScopedTimeZone()
    {
        if (m_old) {
            setenv("TZ", m_old->c_str(), 1);
        } else {
            unsetenv("TZ");
        }
        tzset();
    }

private:
    std::optional<std::string> m_old;
};

// A wall-clock time in the current zone, daylight saving decided for that date.
inline Time localTime(int year, int month, int day, int hour, int minute, int second = 0)
{
    std::tm parts{};
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    parts.tm_isdst = -1;
    return static_cast<Time>(std::mktime(&parts));
}

} // namespace quorvalen::test

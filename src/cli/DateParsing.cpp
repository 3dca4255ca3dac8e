/*
 * Converts between local date texts of a fixed layout and calendar times. Parsing checks the shape
 * of the text first, then lets mktime convert it and compares the fields to reject dates that do
 * not exist. Formatting goes through one appending function, which the string version wraps. The
 * width function answers from the range of the time and formats only outside it, so it has to
 * change together with the layout.
 */
#include "cli/DateParsing.h"

#include <array>
#include <charconv>
#include <ctime>
#include <limits>
#include <utility>

namespace quorvalen::cli {

namespace {

// 'd' stands for any digit; every other character must match itself.
constexpr std::string_view Pattern = "dddd-dd-dd dd:dd";

bool matchesPattern(std::string_view text)
{
    if (text.size() != Pattern.size()) {
        return false;
    }
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool digit = text[i] >= '0' && text[i] <= '9';
        if (Pattern[i] == 'd' ? !digit : text[i] != Pattern[i]) {
            return false;
        }
    }
    return true;
}

// Expects digits at this place, which matchesPattern has ensured; the result of from_chars is not
// looked at.
int numberAt(std::string_view text, std::size_t at, std::size_t length)
{
    int value = 0;
    std::from_chars(text.data() + at, text.data() + at + length, value);
    return value;
}

} // namespace

std::optional<Time> parseLocalDateTime(std::string_view text)
{
    if (!matchesPattern(text)) {
        return std::nullopt;
    }
    std::tm fields{};
    // tm counts years from 1900 and months from 0: "2024-03-09 07:05" gives 124, 2, 9, 7 and 5.
    fields.tm_year = numberAt(text, 0, 4) - 1900;
    fields.tm_mon = numberAt(text, 5, 2) - 1;
    fields.tm_mday = numberAt(text, 8, 2);
    fields.tm_hour = numberAt(text, 11, 2);
    fields.tm_min = numberAt(text, 14, 2);
    // Lets mktime find out whether summer time applies on that date.
    fields.tm_isdst = -1;
    const std::tm wanted = fields;
    const std::time_t time = std::mktime(&fields);
    // mktime moves fields that are out of range (31 April -> 1 May); such a text names no date.
    const bool sameFields = fields.tm_year == wanted.tm_year && fields.tm_mon == wanted.tm_mon
                            && fields.tm_mday == wanted.tm_mday && fields.tm_hour == wanted.tm_hour
                            && fields.tm_min == wanted.tm_min;
    // 0 is refused too, because it means "not set". The upper bound is 4294967295, the largest
    // value of 32 unsigned bits.
    if (time == static_cast<std::time_t>(-1) || !sameFields || time <= 0
        || time > std::numeric_limits<std::uint32_t>::max()) {
        return std::nullopt;
    }
    return Time{time};
}

std::string formatLocalDateTime(Time time)
{
    std::string text;
    appendLocalDateTime(text, time);
    return text;
}

void appendLocalDateTime(std::string& out, Time time)
{
    // A time that is not set appends nothing and leaves the text already in out as it was.
    if (time == 0) {
        return;
    }
    const auto seconds = static_cast<std::time_t>(time);
    std::tm fields{};
    if (localtime_r(&seconds, &fields) == nullptr) {
        return;
    }
    // Written by hand: strftime costs more than the rest of a table row.
    std::array<char, 32> text{};
    // The year may take up to 12 characters and the four fields after it take 3 each, 24 at most,
    // which fits the array of 32.
    char* end = std::to_chars(text.data(), text.data() + 12, fields.tm_year + 1900).ptr;
    // Each round writes a separator and two digits, with the leading zero kept: minute 5 becomes
    // ":05". Two digits are enough, as none of these fields passes 99.
    for (const auto& [separator, value] : {std::pair{'-', fields.tm_mon + 1},
                                           std::pair{'-', fields.tm_mday},
                                           std::pair{' ', fields.tm_hour},
                                           std::pair{':', fields.tm_min}}) {
        *end++ = separator;
        *end++ = static_cast<char>('0' + value / 10);
        *end++ = static_cast<char>('0' + value % 10);
    }
    out.append(text.data(), end);
}

std::size_t localDateTimeWidth(Time time)
{
    // Every time the files can hold falls in a four-digit year in any time zone.
    constexpr std::size_t Width = std::string_view("YYYY-MM-DD HH:MM").size();
    if (time > 0 && time <= std::numeric_limits<std::uint32_t>::max()) {
        return Width;
    }
    // Reached for 0, which gives width 0, and for times outside 32 bits, whose year may have
    // another length.
    return formatLocalDateTime(time).size();
}

} // namespace quorvalen::cli

/*
 * Converts an item's stored due time, priority, repetition and lead time to the values a form's
 * controls show, and turns edited choices back into stored values. Due times pass through a local
 * date and time of day, while lead times are seconds when stored and whole minutes as text. Where
 * one side cannot express the other, a fallback such as -1, 0 or the current value is used. No
 * state is kept between calls.
 */
#include "core/views/ItemSheetRules.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>

#include "core/model/ReminderSettings.h"
#include "core/views/ItemDisplay.h"
#include "core/views/TimeFormat.h"

namespace quorvalen::views {

namespace {

constexpr std::string_view ReminderTimeFormat = "%I:%M %p, %A, %B %d, %Y";
constexpr std::int32_t SecondsPerMinute = 60;
// With a 32-bit TimeSpan this is 2147483647 / 60 = 35791394 minutes, which is 2147483640 seconds
// and still fits.
constexpr std::int32_t MaxMinutes = std::numeric_limits<TimeSpan>::max() / SecondsPerMinute;
constexpr std::int32_t MinMinutes = std::numeric_limits<TimeSpan>::min() / SecondsPerMinute;
constexpr int RadioCount = 4;

bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

} // namespace

LocalDateTime toLocalDateTime(Time time)
{
    return localDateTime(time).value_or(LocalDateTime{});
}

Time dueTimeFrom(const LocalDateTime& dateAndTime, bool specifyTime, Time previous)
{
    LocalDateTime wanted = dateAndTime;
    if (!specifyTime) {
        wanted.hour = 0;
        wanted.minute = 0;
        wanted.second = 0;
    }
    // Compared after the time of day was cleared: switching the time off for an item due at 15:00
    // makes wanted 00:00, so previous no longer matches and a new time is computed.
    if (previous != 0 && toLocalDateTime(previous) == wanted) {
        return previous;
    }
    return fromLocalDateTime(wanted).value_or(0);
}

bool hasTimeOfDay(Time due)
{
    const LocalDateTime local = toLocalDateTime(due);
    return local.hour != 0 || local.minute != 0 || local.second != 0;
}

int priorityComboIndex(std::int32_t priority)
{
    return priority >= 1 && priority <= 3 ? priority - 1 : -1;
}

std::int32_t priorityFromComboIndex(int index, std::int32_t current)
{
    return index >= 0 && index <= 2 ? index + 1 : current;
}

RepeatChoice repeatChoiceFor(std::int32_t repeatKind)
{
    using model::RepeatKind;
    if (repeatKind == static_cast<std::int32_t>(RepeatKind::None)) {
        return {};
    }
    // Radios count from the Day value, so Day gives 0 and the kind three above it gives 3. A kind
    // outside that range keeps the check on with no radio.
    const int radio = repeatKind - static_cast<std::int32_t>(RepeatKind::Day);
    return {true, radio >= 0 && radio < RadioCount ? radio : -1};
}

std::int32_t repeatKindFor(const RepeatChoice& choice)
{
    using model::RepeatKind;
    if (!choice.repeat) {
        return static_cast<std::int32_t>(RepeatKind::None);
    }
    switch (choice.radio) {
    case 1:
        return static_cast<std::int32_t>(RepeatKind::Week);
    case 2:
        return static_cast<std::int32_t>(RepeatKind::Month);
    case 3:
        return static_cast<std::int32_t>(RepeatKind::Year);
    default:
        return static_cast<std::int32_t>(RepeatKind::Day);
    }
}

std::optional<std::string> minutesTextReplacement(std::string_view text)
{
    if (text.empty()) {
        return std::nullopt;
    }
    // Looking at the last byte is enough, because a non-ASCII character in UTF-8 ends in a byte of
    // 0x80 or above. "12a" becomes "0"; "12" returns nothing, meaning the field stays as it is.
    const char last = text.back();
    const bool nonAscii = static_cast<unsigned char>(last) >= 0x80U;
    if (isAsciiLetter(last) || nonAscii) {
        return std::string("0");
    }
    return std::nullopt;
}

std::int32_t minutesFromText(std::string_view text)
{
    // std::from_chars accepts neither leading blanks nor a plus sign, so both are consumed here
    // first. For " -15 min" the blank goes, the sign is noted, 15 is read up to the next blank,
    // and the result is -15.
    const auto start =
        std::find_if(text.begin(), text.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)) == 0; });
    text.remove_prefix(static_cast<std::size_t>(start - text.begin()));
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range) {
        value = std::numeric_limits<std::int64_t>::max();
    } else if (error != std::errc{} || end == text.data()) {
        return 0;
    }
    // A digit string too long for 64 bits still means "very many minutes", not 0.
    const std::int64_t signedValue = negative ? -value : value;
    // The clamp is what lets leadFromMinutesText multiply by 60 without overflow.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(signedValue, MinMinutes, MaxMinutes));
}

TimeSpan leadFromMinutesText(std::string_view text)
{
    return minutesFromText(text) * SecondsPerMinute;
}

std::string minutesText(TimeSpan lead)
{
    // Division drops the remainder toward zero, so 90 seconds shows as "1".
    return std::to_string(lead / SecondsPerMinute);
}

std::string reminderTimeText(std::optional<Time> due)
{
    return due ? formatLocalTime(*due, ReminderTimeFormat) : std::string(NoDueDateText);
}

} // namespace quorvalen::views

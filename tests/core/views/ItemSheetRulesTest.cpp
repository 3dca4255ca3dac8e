/*
 * Checks the conversions between an item's stored values and the controls of its property sheet:
 * due date and time, priority combo, repeat check and radios, and the minutes field. Most rules
 * are tried in both directions, because opening the sheet and saving it untouched should not alter
 * the item. Tests that depend on local time set the Berlin zone first, since its clock changes
 * expose arithmetic that assumes days of 24 hours.
 */
#include "core/views/ItemSheetRules.h"

#include <limits>

#include <gtest/gtest.h>

#include "support/LocalTime.h"

namespace quorvalen::views {
namespace {

using TimeZone = test::ScopedTimeZone;
using test::localTime;

TEST(ItemSheetRules, DueTimeIsTheLocalDateAtTheTimeOfDayOrAtMidnight)
{
    const TimeZone berlin("Europe/Berlin");
    struct Case
    {
        const char* what;
        LocalDateTime chosen;
        bool specifyTime;
        Time expected;
    };
    // Without a specified time the clock part is dropped and local midnight is used. On 28 March
    // 2021 an hour is missing, so noon is 11 hours after midnight; adding 12 hours to midnight
    // would give 13:00.
    const Case cases[] = {
        {"time of day kept", {2021, 6, 10, 9, 30, 15}, true, localTime(2021, 6, 10, 9, 30, 15)},
        {"no time: local midnight in summer", {2021, 6, 10, 9, 30, 15}, false, localTime(2021, 6, 10, 0, 0)},
        {"no time: local midnight in winter", {2021, 1, 10, 23, 59, 59}, false, localTime(2021, 1, 10, 0, 0)},
        {"the day the clocks go forward", {2021, 3, 28, 12, 0, 0}, true, localTime(2021, 3, 28, 12, 0)},
        {"the day the clocks go back", {2021, 10, 31, 0, 0, 0}, false, localTime(2021, 10, 31, 0, 0)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dueTimeFrom(c.chosen, c.specifyTime), c.expected) << c.what;
    }
    // Summer midnight in Berlin is 22:00 UTC the day before, not a whole number of UTC days.
    EXPECT_EQ(dueTimeFrom({2021, 6, 10, 0, 0, 0}, false) % 86400, 22 * 3600);
}

TEST(ItemSheetRules, TimeOfDayIsJudgedInLocalTime)
{
    const TimeZone berlin("Europe/Berlin");
    EXPECT_FALSE(hasTimeOfDay(localTime(2021, 6, 10, 0, 0)));
    EXPECT_FALSE(hasTimeOfDay(localTime(2021, 12, 10, 0, 0)));
    // A single second past midnight is enough to count as a time of day.
    EXPECT_TRUE(hasTimeOfDay(localTime(2021, 6, 10, 0, 0, 1)));
    EXPECT_TRUE(hasTimeOfDay(localTime(2021, 6, 10, 23, 59, 59)));
    // UTC midnight is 02:00 in Berlin's summer.
    EXPECT_TRUE(hasTimeOfDay(localTime(2021, 6, 10, 2, 0)));
}

TEST(ItemSheetRules, AnUnchangedDueTimeInTheRepeatedHourKeepsItsMoment)
{
    const TimeZone berlin("Europe/Berlin");
    // 02:30 happens twice on 31 October 2021: at 00:30 and at 01:30 UTC.
    const Time firstPass = localTime(2021, 10, 31, 0, 0) + 2 * 3600 + 30 * 60;
    // Local midnight is still summer time, at 22:00 UTC the day before, so two and a half hours
    // later is 00:30 UTC. One hour more reads 02:30 again, now in winter time.
    const Time secondPass = firstPass + 3600;
    for (const Time due : {firstPass, secondPass}) {
        const LocalDateTime shown = toLocalDateTime(due);
        // Both moments look the same once converted, so the fields by themselves cannot tell which
        // pass was meant.
        ASSERT_EQ(shown, (LocalDateTime{2021, 10, 31, 2, 30, 0}));
        // The third argument is the due time held before; it is returned when the chosen fields
        // still match it, which keeps the right pass.
        EXPECT_EQ(dueTimeFrom(shown, true, due), due);
    }
    // A changed date or time is made afresh.
    EXPECT_EQ(dueTimeFrom({2021, 11, 1, 2, 30, 0}, true, secondPass), localTime(2021, 11, 1, 2, 30));
    // Here the date and clock fields do match the old due time, but the time of day was switched
    // off, so midnight wins over the old moment.
    EXPECT_EQ(dueTimeFrom({2021, 10, 31, 2, 30, 0}, false, secondPass), localTime(2021, 10, 31, 0, 0));
}

TEST(ItemSheetRules, PriorityChoiceKeepsValuesTheComboCannotShow)
{
    struct Case
    {
        std::int32_t stored;
        int index;
    };
    // Priorities 1 to 3 sit at index 0 to 2. Anything else gives -1, no selection, and the way
    // back then returns the stored value, so 7 stays 7.
    for (const Case& c : {Case{0, -1}, Case{1, 0}, Case{2, 1}, Case{3, 2}, Case{7, -1}, Case{-2, -1}}) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(priorityComboIndex(c.stored), c.index);
        EXPECT_EQ(priorityFromComboIndex(c.index, c.stored), c.stored); // an untouched combo changes nothing
    }
    // A real selection replaces the stored value, including one the combo could not show.
    EXPECT_EQ(priorityFromComboIndex(2, 0), 3);
    EXPECT_EQ(priorityFromComboIndex(0, 7), 1);
}

TEST(ItemSheetRules, RepeatKindMapsToTheCheckAndRadiosAndBack)
{
    struct Case
    {
        std::int32_t kind;
        RepeatChoice choice;
    };
    // The radio index is the kind less one, and kind 0 clears the check.
    const Case cases[] = {
        {0, {false, -1}},
        {1, {true, 0}},
        {2, {true, 1}},
        {3, {true, 2}},
        {4, {true, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(repeatChoiceFor(c.kind), c.choice);
        EXPECT_EQ(repeatKindFor(c.choice), c.kind);
    }
    EXPECT_EQ(repeatKindFor({true, -1}), 1) << "repeat with no radio is daily";
    EXPECT_EQ(repeatKindFor({false, 2}), 0) << "a radio without the check is no repetition";
    // This choice does not lead back to 9: with the check set and no radio, repeatKindFor gives 1.
    EXPECT_EQ(repeatChoiceFor(9), (RepeatChoice{true, -1})) << "an unknown stored kind shows no radio";
}

TEST(ItemSheetRules, MinutesField)
{
    struct Case
    {
        const char* text;
        std::int32_t minutes;
        bool becomesZero;
    };
    // Reading skips leading spaces, takes a sign and stops at the first character that is not a
    // digit, so "1x" still reads as 1. The replacement is a separate answer: a letter asks for the
    // text to become "0", while a blank, an empty field or a lone minus leaves it as typed. Huge
    // numbers are held at the limit divided by 60, so that the lead in seconds still fits.
    const Case cases[] = {
        {"15", 15, false},
        {"  7", 7, false},
        {"+3", 3, false},
        {"-5", -5, false},
        {"12 ", 12, false},
        {"1x", 1, true},
        {"abc", 0, true},
        {"", 0, false},
        {"-", 0, false},
        {"4\xC3\xA9", 4, true}, // a letter outside ASCII
        {"99999999999999999999999", std::numeric_limits<TimeSpan>::max() / 60, false},
        {"-99999999999", std::numeric_limits<TimeSpan>::min() / 60, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(minutesFromText(c.text), c.minutes);
        EXPECT_EQ(leadFromMinutesText(c.text), c.minutes * 60);
        EXPECT_EQ(minutesTextReplacement(c.text), c.becomesZero ? std::optional<std::string>("0") : std::nullopt);
    }
    EXPECT_EQ(minutesText(900), "15");
    // Seconds short of a full minute are dropped: 90 seconds show as 1.
    EXPECT_EQ(minutesText(90), "1");
    EXPECT_EQ(minutesText(0), "0");
}

TEST(ItemSheetRules, ReminderTimeText)
{
    const TimeZone berlin("Europe/Berlin");
    EXPECT_EQ(reminderTimeText(localTime(2021, 3, 28, 21, 5)), "09:05 PM, Sunday, March 28, 2021");
    EXPECT_EQ(reminderTimeText(std::nullopt), "No 'Due By' date set");
}

} // namespace
} // namespace quorvalen::views

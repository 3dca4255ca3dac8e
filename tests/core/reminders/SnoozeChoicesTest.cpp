/*
 * Checks which snooze choices are offered for a due time and opening time, and which moment each
 * one yields when pressed.
 */
#include "core/reminders/SnoozeChoices.h"

#include <gtest/gtest.h>

namespace quorvalen::reminders {
namespace {

TEST(SnoozeChoices, BeforeStartEntriesOnlyWhileStrictlyAhead)
{
    const Time opened = 1'000'000;
    struct Case
    {
        Time dueIn;
        std::vector<std::string> extra;
    };
    // Six fixed choices come first, then those whose moment is still ahead. Due in 10 minutes, "15
    // Minutes Before Start" is already 5 minutes past, so one extra remains.
    const Case cases[] = {
        {20 * 60, {"15 Minutes Before Start", "5 Minutes Before Start"}},
        {10 * 60, {"5 Minutes Before Start"}},
        {5 * 60, {}}, // exactly five minutes ahead: not strictly after the opening
        {4 * 60, {}},
        {-60, {}},
    };
    for (const Case& c : cases) {
        const auto choices = snoozeChoices(opened + c.dueIn, opened);
        ASSERT_EQ(choices.size(), 6 + c.extra.size()) << c.dueIn;
        EXPECT_EQ(choices[0].text, "5 Minutes");
        EXPECT_EQ(choices[5].text, "2 Days");
        for (std::size_t i = 0; i < c.extra.size(); ++i) {
            EXPECT_EQ(choices[6 + i].text, c.extra[i]) << c.dueIn;
        }
    }
}

// Pressed at 1,000,120, "1 Hour" gives 1,003,720; the other gives 1,003,300 whenever it is
// pressed.
TEST(SnoozeChoices, RelativeFromThePressAbsoluteBeforeTheDueTime)
{
    const Time opened = 1'000'000;
    const auto choices = snoozeChoices(opened + 3600, opened);
    EXPECT_EQ(choices[3].snoozeUntil(opened + 120), opened + 120 + 3600); // "1 Hour" from the press
    EXPECT_EQ(choices[7].snoozeUntil(opened + 120), opened + 3600 - 300); // "5 Minutes Before Start"
}

} // namespace
} // namespace quorvalen::reminders

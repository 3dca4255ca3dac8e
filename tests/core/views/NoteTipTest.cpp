/*
 * Checks the two steps between an item and the tooltip of its note. noteTipText turns an item and
 * its group name into four lines of text in which carets enclose the parts to be drawn bold, and
 * tipLines cuts such text into lines of bold and plain runs. Each step is tested alone against
 * literal strings, so the caret marks are the format the two must agree on.
 */
#include "core/views/NoteTip.h"

#include <gtest/gtest.h>

#include "support/ItemBuilder.h"
#include "support/LocalTime.h"

namespace quorvalen::views {
namespace {

using test::ItemBuilder;

using test::SundayAfternoon;

TEST(NoteTip, NamesTitleGroupPriorityAndDueTime)
{
    struct Case
    {
        model::CToDoItem item;
        std::string expected;
    };
    const Case cases[] = {
        {ItemBuilder().title("Call Bo").priority(3).build(),
         "^Call Bo^\n^Group^: Home\n^Priority^: High\n^Due By^: No 'Due By' date set"},
        {ItemBuilder().title("Pay").done().priority(9).due(SundayAfternoon).build(),
         "^Pay (COMPLETED)^\n^Group^: Home\n^Priority^: Unknown\n^Due By^: Sunday, March 07, 1999"},
        {ItemBuilder().title("Ring").priority(0).due(SundayAfternoon).reminder().build(),
         "^Ring^\n^Group^: Home\n^Priority^: None\n^Due By^: 03:05 PM, Sunday, March 07, 1999(R)"},
        // A "%s" in the title is text, not a place for the next value.
        {ItemBuilder().title("50%s off").priority(1).build(),
         "^50%s off^\n^Group^: Home\n^Priority^: Low\n^Due By^: No 'Due By' date set"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(noteTipText(c.item, "Home"), c.expected);
    }
}

TEST(NoteTip, SplitsLinesIntoBoldAndPlainRuns)
{
    // Carets toggle bold and leave no empty runs, so "^Pay^" is a single run. The last caret has
    // no partner: "open" stays bold to the end of the text.
    const auto lines = tipLines("^Pay^\n^Group^: Home\nplain ^open");
    ASSERT_EQ(lines.size(), 3U);
    EXPECT_EQ(lines[0], (std::vector<TipRun>{{"Pay", true}}));
    EXPECT_EQ(lines[1], (std::vector<TipRun>{{"Group", true}, {": Home", false}}));
    EXPECT_EQ(lines[2], (std::vector<TipRun>{{"plain ", false}, {"open", true}}));
}

} // namespace
} // namespace quorvalen::views

/*
 * Checks the texts, icons and row order that views derive from to-do items. Each test fills in
 * plain CToDoItem objects and passes them to free functions; the overdue checks also take the
 * current time as an argument, so their results do not depend on the clock. An item without a due
 * date is a case of its own in the date texts, the overdue check and the date order.
 */
#include "core/views/ItemDisplay.h"

#include <gtest/gtest.h>

#include "core/views/TimeFormat.h"
#include "support/LocalTime.h"

namespace quorvalen::views {
namespace {

using model::CToDoItem;

using test::SundayAfternoon;

TEST(ItemDisplay, IconFollowsNoteThenQuickListThenReminder)
{
    struct Case
    {
        bool note, quick, reminder;
        ItemIcon icon;
    };
    // A shown note outranks the quick list: with both set the icon is NoteShown. The reminder
    // never decides the kind of icon, only which variant of it appears.
    const Case cases[] = {
        {false, false, false, ItemIcon::Plain},
        {false, false, true, ItemIcon::Reminder},
        {false, true, false, ItemIcon::QuickList},
        {false, true, true, ItemIcon::QuickListReminder},
        {true, true, false, ItemIcon::NoteShown},
        {true, false, true, ItemIcon::NoteShownReminder},
    };
    for (const Case& c : cases) {
        CToDoItem item;
        item.noteShown = c.note;
        item.inQuickList = c.quick;
        item.reminder.enabled = c.reminder;
        EXPECT_EQ(itemIcon(&item), c.icon) << c.note << c.quick << c.reminder;
    }
    EXPECT_EQ(itemIcon(nullptr), ItemIcon::Plain);
}

TEST(ItemDisplay, MessageColumnKeepsFirst255CharactersOnOneLine)
{
    // Six characters precede the x's. Tab, CR and LF each become one space, hence the two spaces
    // between b and c, and the 306 characters are cut to 255.
    std::string message = "a\tb\r\nc";
    message += std::string(300, 'x');
    const std::string shown = listMessageText(message);
    EXPECT_EQ(shown.size(), 255U);
    EXPECT_EQ(shown.substr(0, 7), "a b  cx");

    // Counted in characters, not bytes: 300 two-byte letters keep 255 letters whole.
    std::string umlauts;
    for (int i = 0; i < 300; ++i) {
        umlauts += "\xC3\xA4";
    }
    // 255 letters of two bytes each make 510 bytes; a cut at 255 bytes would split a letter.
    EXPECT_EQ(listMessageText(umlauts).size(), 510U);
}

TEST(ItemDisplay, DueTextsAndReminderText)
{
    CToDoItem item;
    EXPECT_EQ(listDateText(item), "No 'Due By' date set");
    EXPECT_EQ(dueByText(item), "No 'Due By' date set");
    EXPECT_EQ(reminderText(item), "No");

    item.reminder.dueTime = SundayAfternoon;
    item.reminder.enabled = true;
    item.reminder.repeat = 2;
    EXPECT_EQ(listDateText(item), "Sunday, March 07, 1999, 03:05 PM"); // the time, when one is set
    EXPECT_EQ(dueByText(item), "03:05 PM, 03/07/99");
    EXPECT_EQ(reminderText(item), "Yes.  Remind me once a week");
    EXPECT_EQ(formatLocalTime(SundayAfternoon, DueByFormat), "03:05 PM, 03/07/99");

    // 15 h 5 min is 54300 s, which takes 03:05 PM back to 00:00. Midnight counts as a date without
    // a time, so the list leaves the time out.
    item.reminder.dueTime = SundayAfternoon - (15 * 3600 + 5 * 60); // midnight: due on the day
    EXPECT_EQ(listDateText(item), "Sunday, March 07, 1999");
}

TEST(ItemDisplay, OverdueAndGroupSummary)
{
    const Time now = SundayAfternoon;
    auto item = [](Time due, bool done) {
        CToDoItem made;
        made.reminder.dueTime = due;
        made.done = done;
        return made;
    };
    const CToDoItem late = item(now - 60, false);
    const CToDoItem lateButDone = item(now - 60, true);
    const CToDoItem dueNow = item(now, false); // due this second: not yet past
    const CToDoItem undated = item(0, false);
    EXPECT_TRUE(isOverdue(late, now));
    EXPECT_FALSE(isOverdue(lateButDone, now));
    EXPECT_FALSE(isOverdue(dueNow, now));
    EXPECT_FALSE(isOverdue(undated, now));

    EXPECT_EQ(groupSummary({}, now), "No items");
    EXPECT_EQ(groupSummary({undated}, now), "1 item");
    // lateButDone counts as done but not as overdue; dueNow and undated add only to the total.
    // Parts that would be zero are left out, as in "1 item" above.
    EXPECT_EQ(groupSummary({late, lateButDone, dueNow, undated}, now), "4 items, 1 done, 1 overdue");
}

TEST(ItemDisplay, ListOrderPerColumn)
{
    CToDoItem upper, lower, undated, dated, high, low;
    upper.title = "Zebra";
    lower.title = "apple";
    dated.reminder.dueTime = 1;
    high.priority = 3;
    low.priority = 1;
    EXPECT_TRUE(listRowBefore(ListColumn::Name, upper, lower)); // byte order: capitals first
    // Undated items come ahead of dated ones, while priorities run from high to low, so 3 precedes
    // 1.
    EXPECT_TRUE(listRowBefore(ListColumn::Date, undated, dated));
    EXPECT_FALSE(listRowBefore(ListColumn::Date, dated, undated));
    EXPECT_TRUE(listRowBefore(ListColumn::Priority, high, low));
    EXPECT_FALSE(listRowBefore(ListColumn::Priority, low, high));
}

} // namespace
} // namespace quorvalen::views

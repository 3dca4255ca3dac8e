/*
 * Checks the mapping between stored to-do items and iCalendar tasks in both directions: priority,
 * uid, texts, due time and alarm. Import starts from an item handed in by the caller and fills it
 * from the task, so a setting the task does not mention, such as the sound when there is no alarm,
 * stays as it was. The last test feeds an export into an import and expects the same item back.
 */
#include "core/ical/TaskMapping.h"

#include <gtest/gtest.h>

namespace quorvalen::ical {
namespace {

using model::CToDoItem;
using model::Priority;

constexpr Time Due = 1'800'000'000;

// Serves as the starting item for imports; the cases without an alarm expect its sound setting
// back unchanged.
CToDoItem freshItem()
{
    CToDoItem item;
    item.created = 1'700'000'000;
    item.reminder.playSound = true;
    return item;
}

TEST(TaskMapping, PriorityFromTodo)
{
    const struct
    {
        std::int32_t todo;
        Priority item;
    } cases[] = {{0, Priority::None},
                 {1, Priority::High},
                 {4, Priority::High},
                 {5, Priority::Normal},
                 {6, Priority::Low},
                 {9, Priority::Low},
                 {10, Priority::None},
                 {-3, Priority::None}};
    // The rows stand at the ends of the ranges: 1 to 4 is high, 5 normal, 6 to 9 low. Zero and
    // numbers outside the scale mean no priority.
    for (const auto& c : cases) {
        EXPECT_EQ(itemPriority(c.todo), static_cast<std::int32_t>(c.item)) << c.todo;
    }
}

TEST(TaskMapping, PriorityToTodo)
{
    EXPECT_EQ(todoPriority(static_cast<std::int32_t>(Priority::High)), 1);
    EXPECT_EQ(todoPriority(static_cast<std::int32_t>(Priority::Normal)), 5);
    // None and Normal share the 5, so an item without a priority comes back as Normal after an
    // export and import.
    EXPECT_EQ(todoPriority(static_cast<std::int32_t>(Priority::None)), 5);
    EXPECT_EQ(todoPriority(static_cast<std::int32_t>(Priority::Low)), 9);
    EXPECT_EQ(todoPriority(77), 5); // an unknown stored value
}

TEST(TaskMapping, UidIsStableAndTellsItemsApart)
{
    CToDoItem item = freshItem();
    item.id = 7;
    // The uid depends on account, group and item id. Title and state stay out of it, so an edited
    // item remains the same task.
    const std::string uid = stableUid("Home", "Errands", item);
    item.title = "renamed";
    item.done = true;
    EXPECT_EQ(stableUid("Home", "Errands", item), uid);
    EXPECT_NE(stableUid("Home", "Errand", item), uid);
    // Joined without a separator, "Hom" + "eErrands" and "Home" + "Errands" would be the same
    // text.
    EXPECT_NE(stableUid("Hom", "eErrands", item), uid);
    EXPECT_NE(stableUid("Work", "Errands", item), uid);
    item.id = 8;
    EXPECT_NE(stableUid("Home", "Errands", item), uid);
}

TEST(TaskMapping, ExportWritesAlarmOnlyForAReminderWithADueTime)
{
    CToDoItem item = freshItem();
    item.title = "Pay rent";
    item.message = "line one\r\nline two";
    item.done = true;
    // The last argument becomes dtstamp, which keeps the result independent of the clock.
    VTodo todo = todoFromItem("A", "G", item, 42);
    EXPECT_EQ(todo.summary, "Pay rent");
    // Stored messages break lines with CR LF, the task with LF alone.
    EXPECT_EQ(todo.description, "line one\nline two");
    EXPECT_TRUE(todo.completed);
    EXPECT_EQ(todo.dtstamp, 42);
    EXPECT_FALSE(todo.due);
    EXPECT_FALSE(todo.alarm);

    item.title = "Caf\xE9"; // from an older file, Windows-1252
    EXPECT_EQ(todoFromItem("A", "G", item, 42).summary, "Café");

    item.reminder.dueTime = Due;
    todo = todoFromItem("A", "G", item, 42);
    EXPECT_EQ(todo.due, Due);
    EXPECT_FALSE(todo.alarm) << "reminder off";

    item.reminder.enabled = true;
    item.reminder.lead = 900;
    item.reminder.playSound = false;
    todo = todoFromItem("A", "G", item, 42);
    ASSERT_TRUE(todo.alarm);
    // The lead is counted back from the due time in seconds, here a quarter of an hour.
    EXPECT_EQ(todo.alarm->at, Due - 900);
    EXPECT_FALSE(todo.alarm->audio);
}

TEST(TaskMapping, ImportReminderCases)
{
    const struct
    {
        const char* name;
        std::optional<Time> due;
        std::optional<VAlarm> alarm;
        // Zero stands for no due time.
        Time itemDue;
        bool enabled;
        TimeSpan lead;
        bool sound;
    } cases[] = {
        {"no due, no alarm", std::nullopt, std::nullopt, 0, false, 0, true},
        {"due only", Due, std::nullopt, Due, false, 0, true},
        {"alarm before due", Due, VAlarm{Due - 600, true}, Due, true, 600, true},
        {"display alarm", Due, VAlarm{Due - 600, false}, Due, true, 600, false},
        {"alarm after due", Due, VAlarm{Due + 600, true}, Due, true, 0, true},
        {"alarm without due", std::nullopt, VAlarm{Due, true}, Due, true, 0, true},
        {"due beyond what files hold", Time{1} << 40, std::nullopt, 0, false, 0, true},
        {"due before 1970", Time{-5}, VAlarm{Time{-500}, true}, 0, false, 0, true},
    };
    // The lead is the due time less the alarm time, so an alarm at Due - 600 gives 600, and one
    // after the due time gives 0 instead of a negative lead. An alarm without a due time lends its
    // own time as the due time. A due time that is too large or before 1970 is dropped, and in the
    // latter case the alarm goes with it.
    for (const auto& c : cases) {
        VTodo todo;
        todo.due = c.due;
        todo.alarm = c.alarm;
        const CToDoItem item = itemFromTodo(todo, freshItem());
        EXPECT_EQ(item.reminder.dueTime, c.itemDue) << c.name;
        EXPECT_EQ(item.reminder.enabled, c.enabled) << c.name;
        EXPECT_EQ(item.reminder.lead, c.lead) << c.name;
        EXPECT_EQ(item.reminder.playSound, c.sound) << c.name;
    }
}

TEST(TaskMapping, RoundTripKeepsWhatTheFormatCarries)
{
    CToDoItem item = freshItem();
    item.title = "Zahnarzt, Mittwoch";
    item.message = "erst anrufen\r\ndann gehen";
    // None would not survive the trip, since it is written as 5 and read as Normal.
    item.priority = static_cast<std::int32_t>(Priority::Low);
    item.reminder.dueTime = Due;
    item.reminder.enabled = true;
    item.reminder.lead = 3600;
    const CToDoItem back = itemFromTodo(todoFromItem("A", "G", item, 1), freshItem());
    // Compares the whole item. Both sides began as freshItem(), so fields left untouched agree,
    // and the message has its CR LF again.
    EXPECT_EQ(back, item);
}

} // namespace
} // namespace quorvalen::ical

/*
 * Checks the queue's bookkeeping alone: with no account, clock or timer attached and mostly still
 * held, it takes, replaces and drops entries, which the tests read back through entries() and
 * lookup().
 */
#include "core/reminders/ReminderQueue.h"

#include <gtest/gtest.h>

#include "support/ItemBuilder.h"

namespace quorvalen::reminders {
namespace {

using test::ItemBuilder;

model::CToDoItem withReminder(std::uint32_t id, Time due, bool enabled = true)
{
    return ItemBuilder().id(id).due(due).reminder(enabled);
}

TEST(ReminderQueue, StartsHeldUntilReleased)
{
    CReminderQueue queue;
    EXPECT_TRUE(queue.isHeld());
    queue.release();
    EXPECT_FALSE(queue.isHeld());
}

// An entry is identified by group and id together, and the group's case is ignored. "WORK" 1
// therefore replaces the copy of "Work" 1, keeping its place and first spelling, while "Home" 1 is
// an entry of its own.
TEST(ReminderQueue, QueuesEnabledRemindersOnceEach)
{
    CReminderQueue queue;
    queue.add("Work", withReminder(1, 100));
    queue.add("Work", withReminder(2, 200, false)); // disabled: not queued
    queue.add("Home", withReminder(1, 300));
    queue.add("WORK", withReminder(1, 150)); // same item: its copy is replaced
    ASSERT_EQ(queue.entries().size(), 2U);
    EXPECT_EQ(queue.entries()[0].group, "Work");
    EXPECT_EQ(queue.entries()[0].reminder.dueTime, 150);
    EXPECT_FALSE(queue.lookup("Work", 2));
    ASSERT_TRUE(queue.lookup("home", 1));
    EXPECT_EQ(queue.lookup("home", 1)->reminder.dueTime, 300);
    EXPECT_FALSE(queue.lookup("Elsewhere", 1));
}

// One call covers adding, replacing and removing, so a caller need not know whether the item is
// queued.
TEST(ReminderQueue, UpdateFollowsTheEnabledFlag)
{
    CReminderQueue queue;
    queue.update("Work", withReminder(1, 100)); // not queued yet: added
    ASSERT_TRUE(queue.lookup("Work", 1));
    queue.update("Work", withReminder(1, 500));
    EXPECT_EQ(queue.lookup("Work", 1)->reminder.dueTime, 500);
    queue.update("Work", withReminder(1, 500, false)); // switched off: removed
    EXPECT_FALSE(queue.lookup("Work", 1));
    queue.update("Work", withReminder(2, 500, false)); // neither queued nor enabled
    EXPECT_TRUE(queue.entries().empty());
}

TEST(ReminderQueue, RemoveAndRemoveAll)
{
    CReminderQueue queue;
    queue.add("Work", withReminder(1, 100));
    queue.add("Work", withReminder(2, 100));
    queue.add("Home", withReminder(3, 100));
    queue.remove("work", 1);
    queue.remove("Work", 99); // not there: nothing happens
    ASSERT_EQ(queue.entries().size(), 2U);
    // The group matched despite its case, and the remaining entries keep their order.
    EXPECT_EQ(queue.entries()[0].id, 2U);
    queue.removeAll();
    EXPECT_TRUE(queue.entries().empty());
}

} // namespace
} // namespace quorvalen::reminders

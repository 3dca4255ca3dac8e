// The reminder engine driven by a fake clock: check passes, firing order, next states.

#include <cstdlib>
#include <ctime>

#include <gtest/gtest.h>

#include "core/model/ToDoAccount.h"
#include "core/reminders/NextDue.h"
#include "core/reminders/ReminderQueue.h"
#include "core/settings/AppSettings.h"
#include "core/settings/MemorySettingsBackend.h"
#include "support/FakeClock.h"
#include "support/LocalTime.h"
#include "support/RecordingPorts.h"
#include "support/TempDir.h"

namespace quorvalen::reminders {
namespace {

using test::localTime;
using test::ScopedTimeZone;

struct RecordingActions final : ReminderActions
{
    void playSound(const std::string& soundFile) override { events.push_back("sound:" + soundFile); }
    void mailItem(const std::string& /*group*/, const model::CToDoItem& item) override
    {
        events.push_back("mail:" + item.title);
    }
    void flashNote(const std::string& /*group*/, std::uint32_t /*id*/) override { events.push_back("flash"); }
    DialogOutcome showDialog(const std::string& /*group*/, const model::CToDoItem& item) override
    {
        events.push_back("dialog:" + item.title);
        if (during) {
            during();
        }
        if (outcomes.empty()) {
            return {};
        }
        const DialogOutcome outcome = outcomes.front();
        outcomes.pop_front();
        return outcome;
    }
    void modifyItem(const std::string& /*group*/, std::uint32_t /*id*/) override { events.push_back("modify"); }

    std::vector<std::string> events;
    std::deque<DialogOutcome> outcomes;
    std::function<void()> during;
};

struct FakeTimer final : model::PeriodicTimer
{
    void start(std::uint32_t milliseconds) override { period = milliseconds; }
    void stop() override { period = 0; }
    std::uint32_t period = 0;
};

class ReminderEngine : public ::testing::Test
{
protected:
    ReminderEngine()
    {
        m_account.newAccount(std::string("Home"));
        m_account.addGroup("Work");
        queue.attach({m_account, clock, m_settings, actions, prompts, timer});
        queue.release();
    }

    std::uint32_t addItem(const std::string& title, Time due, TimeSpan lead = 0, std::int32_t repeat = 0)
    {
        model::CToDoItem item = m_account.makeItem();
        item.title = title;
        item.reminder.dueTime = due;
        item.reminder.lead = lead;
        item.reminder.repeat = repeat;
        item.reminder.enabled = true;
        item.reminder.playSound = false;
        return m_account.addItem("Work", item);
    }

    model::CToDoItem stored(std::uint32_t id)
    {
        model::CToDoItem item;
        EXPECT_TRUE(m_account.getItem("Work", id, item));
        return item;
    }

    // Daily repeats add fixed seconds; the expectations below are written in UTC wall-clock times.
    ScopedTimeZone m_zone{"UTC"};
    test::TempDir m_data;
    settings::MemorySettingsBackend m_backend;
    settings::CAppSettings m_settings{m_backend};
    test::FakeClock clock{localTime(2026, 3, 10, 12, 0)};
    model::NullAccountLock m_lock;
    model::CQuickList m_quickList;
    test::ScriptedPrompts prompts;
    CReminderQueue queue;
    RecordingActions actions;
    FakeTimer timer;
    model::CToDoAccount m_account{m_data.path().string(), {m_settings, clock, m_lock, queue, m_quickList, prompts}};
};

TEST_F(ReminderEngine, OneTimeReminderFiresAtItsLeadMomentOnceAndIsSwitchedOff)
{
    const Time due = clock.now() + 3600;
    const std::uint32_t id = addItem("Pay rent", due, 15 * 60);
    EXPECT_EQ(timer.period, CReminderQueue::CheckPeriodMs);

    clock.set(due - 15 * 60 - 1);
    queue.onTick();
    EXPECT_TRUE(actions.events.empty());
    clock.set(due - 15 * 60);
    queue.onTick();
    EXPECT_EQ(actions.events, (std::vector<std::string>{"flash", "dialog:Pay rent"}));
    EXPECT_FALSE(stored(id).reminder.enabled);
    EXPECT_TRUE(queue.entries().empty());
    EXPECT_EQ(timer.period, 0U); // an empty queue stops its timer

    queue.onTick();
    EXPECT_EQ(actions.events.size(), 2U);
}

TEST_F(ReminderEngine, FiresInOrderSoundMailNoteFlashDialog)
{
    m_backend.writeString("Preferences/Reminders", "Reminder Sound", "/tmp/bell.wav");
    model::CToDoItem item = m_account.makeItem();
    item.title = "Call";
    item.reminder = model::CReminderSpec(clock.now());
    item.reminder.enabled = true;
    item.reminder.email = true;
    item.reminder.showNote = true;
    const std::uint32_t id = m_account.addItem("Work", item); // already due: fires during the add
    EXPECT_EQ(actions.events, (std::vector<std::string>{"sound:/tmp/bell.wav", "mail:Call", "flash", "dialog:Call"}));
    EXPECT_TRUE(stored(id).noteShown);
}

TEST_F(ReminderEngine, HeldQueueFiresNothingUntilReleased)
{
    CReminderQueue held;
    held.attach({m_account, clock, m_settings, actions, prompts, timer});
    model::CToDoItem item = stored(addItem("Later", clock.now() + 60));
    clock.advance(120);
    actions.events.clear();
    held.add("Work", item);
    held.onTick();
    EXPECT_TRUE(actions.events.empty());
    held.release();
    held.onTick();
    EXPECT_EQ(actions.events.back(), "dialog:Later");
}

TEST_F(ReminderEngine, DailyReminderThreeDaysBehindCatchesUpOneDayPerCheck)
{
    const Time eightAm = localTime(2026, 3, 7, 8, 0);
    // The add is the first check; three more follow.
    const std::uint32_t id = addItem("Daily", eightAm, 0, static_cast<std::int32_t>(model::RepeatKind::Day));
    EXPECT_EQ(stored(id).reminder.dueTime, eightAm + 86400);
    for (int firing = 2; firing <= 4; ++firing) {
        queue.onTick();
        EXPECT_EQ(stored(id).reminder.dueTime, eightAm + firing * 86400) << "firing " << firing;
    }
    queue.onTick();
    EXPECT_EQ(stored(id).reminder.dueTime, localTime(2026, 3, 11, 8, 0)); // waits for tomorrow
    EXPECT_EQ(std::count(actions.events.begin(), actions.events.end(), "dialog:Daily"), 4);
}

TEST_F(ReminderEngine, SnoozeKeepsTheEntryInMemoryAndStoresNothing)
{
    actions.outcomes.push_back({DialogResult::Snoozed, clock.now() + 300});
    const std::uint32_t id = addItem("Snooze me", clock.now());
    EXPECT_TRUE(stored(id).reminder.enabled);
    ASSERT_EQ(queue.entries().size(), 1U);
    EXPECT_TRUE(queue.entries().front().snoozed);

    clock.advance(299);
    queue.onTick();
    EXPECT_EQ(std::count(actions.events.begin(), actions.events.end(), "dialog:Snooze me"), 1);
    clock.advance(1);
    queue.onTick();
    EXPECT_EQ(std::count(actions.events.begin(), actions.events.end(), "dialog:Snooze me"), 2);
    EXPECT_FALSE(stored(id).reminder.enabled);
}

TEST_F(ReminderEngine, SecondDueReminderWaitsWhileADialogIsOpen)
{
    const Time due = clock.now() + 60;
    addItem("First", due);
    addItem("Second", due);
    clock.set(due);
    actions.during = [this] {
        actions.during = nullptr;
        queue.onTick(); // a tick arriving while the first dialog is open
    };
    queue.onTick();
    EXPECT_EQ(actions.events, (std::vector<std::string>{"flash", "dialog:First", "flash", "dialog:Second"}));
}

TEST_F(ReminderEngine, DeleteItemAskedNoKeepsTheItemWithItsReminderOff)
{
    actions.outcomes.push_back({DialogResult::DeleteItem, 0});
    prompts.answers.push_back(false);
    const std::uint32_t id = addItem("Keep me", clock.now());
    EXPECT_EQ(prompts.questions.back(), "Are you sure you want to delete the item(s) selected permanently?");
    EXPECT_FALSE(stored(id).reminder.enabled);

    actions.outcomes.push_back({DialogResult::DeleteItem, 0});
    prompts.answers.push_back(true);
    const std::uint32_t gone = addItem("Delete me", clock.now());
    model::CToDoItem item;
    EXPECT_FALSE(m_account.getItem("Work", gone, item));
}

TEST_F(ReminderEngine, EntryOfAVanishedItemIsDroppedWithoutFiring)
{
    addItem("Going", clock.now() + 60);
    m_account.removeGroup("Work"); // the queue is not told
    clock.advance(60);
    actions.events.clear();
    queue.onTick();
    EXPECT_TRUE(actions.events.empty());
    EXPECT_TRUE(queue.entries().empty());
}

TEST_F(ReminderEngine, UnknownRepeatKindFiresOnceInsteadOfForever)
{
    const std::uint32_t id = addItem("Odd", clock.now(), 0, 9);
    EXPECT_FALSE(stored(id).reminder.enabled);
}

TEST(NextDueTime, MonthsAndYearsNormaliseLikeACalendar)
{
    const ScopedTimeZone zone("Europe/Berlin");
    struct Case
    {
        Time from;
        model::RepeatKind repeat;
        Time to;
    };
    const Case cases[] = {
        {localTime(2027, 1, 31, 9, 0), model::RepeatKind::Month, localTime(2027, 3, 3, 9, 0)},
        {localTime(2028, 1, 31, 9, 0), model::RepeatKind::Month, localTime(2028, 3, 2, 9, 0)},
        {localTime(2027, 3, 31, 9, 0), model::RepeatKind::Month, localTime(2027, 5, 1, 9, 0)},
        {localTime(2027, 12, 15, 9, 0), model::RepeatKind::Month, localTime(2028, 1, 15, 9, 0)},
        {localTime(2028, 2, 29, 9, 0), model::RepeatKind::Year, localTime(2029, 3, 1, 9, 0)},
        // A monthly reminder keeps its wall-clock time across the change to summer time...
        {localTime(2027, 3, 15, 9, 0), model::RepeatKind::Month, localTime(2027, 4, 15, 9, 0)},
        // ...while a daily one adds 86,400 s, so its wall-clock time moves by the hour.
        {localTime(2027, 3, 27, 9, 0), model::RepeatKind::Day, localTime(2027, 3, 28, 10, 0)},
        {localTime(2027, 3, 27, 9, 0), model::RepeatKind::Week, localTime(2027, 4, 3, 10, 0)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(nextDueTime(c.from, static_cast<std::int32_t>(c.repeat)), c.to)
            << "repeat " << static_cast<int>(c.repeat) << " from " << c.from;
    }
}

} // namespace
} // namespace quorvalen::reminders

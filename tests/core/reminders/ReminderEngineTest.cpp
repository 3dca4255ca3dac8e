// The reminder engine driven by a fake clock: check passes, firing order, next states.

#include <cstdlib>
#include <ctime>

#include <gtest/gtest.h>

#include "core/model/FormatTags.h"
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

// Writes every action into one list, so a test can compare the order across sound, mail, note and
// dialog, not just how often each happened.
struct RecordingActions final : ReminderActions
{
    void playSound(const std::string& soundFile) override { events.push_back("sound:" + soundFile); }
    void mailItem(const std::string& /*group*/, const model::CToDoItem& item) override
    {
        events.push_back("mail:" + item.title);
    }
    void flashNote(const std::string& /*group*/, std::uint32_t /*id*/) override { events.push_back("flash"); }
    void presentReminder(const std::string& /*group*/, const model::CToDoItem& item) override
    {
        // Returns at once with no result; the fixture's answer() hands the outcome to the queue
        // later, so a test can tick the queue while the dialog is open.
        events.push_back("dialog:" + item.title);
        ++waiting;
    }
    void modifyItem(const std::string& /*group*/, std::uint32_t /*id*/) override { events.push_back("modify"); }

    std::vector<std::string> events;
    int waiting = 0; // dialogs shown and not answered yet
};

// Never calls the queue by itself: a test drives each check through onTick(). A period of 0 stands
// for a stopped timer, and checkSoon() just counts requests.
struct FakeTimer final : ReminderTimer
{
    void start(std::uint32_t milliseconds) override { period = milliseconds; }
    void stop() override { period = 0; }
    void checkSoon() override { ++checksAsked; }
    std::uint32_t period = 0;
    int checksAsked = 0;
};

// Wires a real account and queue to fakes. Members are built in declaration order: the zone is set
// before localTime() computes the clock's start, and m_account comes last because it is given the
// settings, clock, lock and prompts. Being last, it is also destroyed first, while the queue
// listening to it still exists.
class ReminderEngine : public ::testing::Test
{
protected:
    ReminderEngine()
    {
        // Listening starts before the group and items exist, so addItem() reaches the queue
        // through the account without a direct call.
        m_account.addListener(queue);
        m_account.newAccount(std::string("Home"));
        m_account.addGroup("Work");
        queue.attach({m_account, clock, m_settings, actions, prompts, timer});
        queue.release();
    }

    // What the program does when it is next idle after a check was asked for.
    void runAskedCheck()
    {
        if (timer.checksAsked > 0) {
            // Cleared before the tick, so a check asked for during the tick is kept for the next
            // call. Several requests collapse into one tick.
            timer.checksAsked = 0;
            queue.onTick();
        }
    }

    // The user answers the open dialog; the default dismisses it.
    void answer(DialogOutcome outcome = {})
    {
        ASSERT_EQ(actions.waiting, 1);
        // Lowered first because queue.answer() goes on with the interrupted check and may present
        // the next due item, which raises the count again.
        --actions.waiting;
        queue.answer(outcome);
    }

    // Checks, and dismisses every dialog that shows, as a user would one after another.
    void tickDismissingAll()
    {
        queue.onTick();
        while (actions.waiting > 0) {
            answer();
        }
    }

    // Sound is switched off so the expected lists need no sound entry; the reminder options not
    // set here stay as makeItem() gave them. If the due time is already reached, the queue asks
    // for a check, which runAskedCheck() then performs.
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

    // Reads the account's copy, which is separate from the queue's entry. A missing item fails the
    // test and gives a default item.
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
    test::ScriptedPrompts prompts;
    CReminderQueue queue;
    RecordingActions actions;
    FakeTimer timer;
    model::CToDoAccount m_account{m_data.path().string(), {m_settings, clock, m_lock, prompts}};
};

// The clock starts at 12:00 and the item is due at 13:00 with a lead of 900 s, so it fires at
// 12:45:00 and not yet at 12:44:59.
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
    EXPECT_TRUE(stored(id).reminder.enabled); // until the dialog is answered
    answer();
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
    // Replaces the whole reminder that makeItem() prepared; playSound stays as this constructor
    // sets it, and the sound is expected below.
    item.reminder = model::CReminderSpec(clock.now());
    item.reminder.enabled = true;
    item.reminder.email = true;
    item.reminder.showNote = true;
    const std::uint32_t id = m_account.addItem("Work", item); // already due: fires when the program is next idle
    EXPECT_TRUE(actions.events.empty());
    runAskedCheck();
    EXPECT_EQ(actions.events, (std::vector<std::string>{"sound:/tmp/bell.wav", "mail:Call", "flash", "dialog:Call"}));
    EXPECT_TRUE(stored(id).noteShown);
}

TEST_F(ReminderEngine, HeldQueueFiresNothingUntilReleased)
{
    CReminderQueue held;
    // This second queue does not listen to the account, so it knows the item only through the
    // add() below. It shares actions and timer with the fixture's queue, hence the cleared events
    // and the remembered request count.
    held.attach({m_account, clock, m_settings, actions, prompts, timer});
    model::CToDoItem item = stored(addItem("Later", clock.now() + 60));
    clock.advance(120);
    actions.events.clear();
    const int asked = timer.checksAsked;
    held.add("Work", item);
    held.onTick();
    EXPECT_TRUE(actions.events.empty());
    EXPECT_EQ(timer.checksAsked, asked); // a held queue asks for nothing
    held.release();
    held.onTick();
    EXPECT_EQ(actions.events.back(), "dialog:Later");
}

TEST_F(ReminderEngine, DailyReminderThreeDaysBehindCatchesUpOneDayPerCheck)
{
    const Time eightAm = localTime(2026, 3, 7, 8, 0);
    // The check after the add is the first; three more follow.
    const std::uint32_t id = addItem("Daily", eightAm, 0, static_cast<std::int32_t>(model::RepeatKind::Day));
    runAskedCheck();
    answer();
    EXPECT_EQ(stored(id).reminder.dueTime, eightAm + 86400);
    // Firing n leaves the due time at 7 March plus n days. After the fourth it is 11 March 8:00,
    // the first one later than the clock's 10 March 12:00, so a fifth check finds nothing due.
    for (int firing = 2; firing <= 4; ++firing) {
        tickDismissingAll(); // one firing per check, however far behind
        EXPECT_EQ(stored(id).reminder.dueTime, eightAm + firing * 86400) << "firing " << firing;
    }
    tickDismissingAll();
    EXPECT_EQ(stored(id).reminder.dueTime, localTime(2026, 3, 11, 8, 0)); // waits for tomorrow
    EXPECT_EQ(std::count(actions.events.begin(), actions.events.end(), "dialog:Daily"), 4);
}

TEST_F(ReminderEngine, SnoozeKeepsTheEntryInMemoryAndStoresNothing)
{
    const std::uint32_t id = addItem("Snooze me", clock.now());
    runAskedCheck();
    // The snooze end is a point in time, 12:05:00 here, not a duration: 299 s later the item is
    // still quiet, one second more and it shows again.
    answer({DialogResult::Snoozed, clock.now() + 300});
    EXPECT_TRUE(stored(id).reminder.enabled);
    ASSERT_EQ(queue.entries().size(), 1U);
    EXPECT_TRUE(queue.entries().front().snoozed);

    clock.advance(299);
    queue.onTick();
    EXPECT_EQ(std::count(actions.events.begin(), actions.events.end(), "dialog:Snooze me"), 1);
    clock.advance(1);
    tickDismissingAll();
    EXPECT_EQ(std::count(actions.events.begin(), actions.events.end(), "dialog:Snooze me"), 2);
    EXPECT_FALSE(stored(id).reminder.enabled);
}

// Two items due at the same second give one dialog at a time; answer() alone, with no further
// tick, brings up the second.
TEST_F(ReminderEngine, SecondDueReminderWaitsWhileADialogIsOpen)
{
    const Time due = clock.now() + 60;
    addItem("First", due);
    addItem("Second", due);
    clock.set(due);
    queue.onTick();
    queue.onTick(); // a tick arriving while the first dialog is open
    EXPECT_EQ(actions.events, (std::vector<std::string>{"flash", "dialog:First"}));
    answer(); // the same check goes on
    EXPECT_EQ(actions.events, (std::vector<std::string>{"flash", "dialog:First", "flash", "dialog:Second"}));
    answer();
}

// Choosing delete in the dialog still asks for confirmation, taken here from the scripted answers.
// A no ends the reminder as a dismissal would; a yes removes the item.
TEST_F(ReminderEngine, DeleteItemAskedNoKeepsTheItemWithItsReminderOff)
{
    prompts.answers.push_back(false);
    const std::uint32_t id = addItem("Keep me", clock.now());
    runAskedCheck();
    answer({DialogResult::DeleteItem, 0});
    EXPECT_EQ(prompts.questions.back(), "Are you sure you want to delete the item(s) selected permanently?");
    EXPECT_FALSE(stored(id).reminder.enabled);

    prompts.answers.push_back(true);
    const std::uint32_t gone = addItem("Delete me", clock.now());
    runAskedCheck();
    answer({DialogResult::DeleteItem, 0});
    model::CToDoItem item;
    EXPECT_FALSE(m_account.getItem("Work", gone, item));
}

TEST_F(ReminderEngine, EntryOfAVanishedItemIsDroppedWithoutFiring)
{
    const std::uint32_t id = addItem("Going", clock.now() + 60);
    m_account.removeListener(queue); // as if the queue had not heard
    m_account.deleteItem("Work", id);
    clock.advance(60);
    actions.events.clear();
    // The entry is still queued and due, but its item is gone from the account, so the check
    // discards it.
    queue.onTick();
    EXPECT_TRUE(actions.events.empty());
    EXPECT_TRUE(queue.entries().empty());
}

TEST_F(ReminderEngine, OpeningAnAccountWithADueReminderFiresOnlyAfterTheOpen)
{
    // After the clock moves 120 s this item is 60 s overdue, while the others are still 3480 s and
    // 7080 s away.
    const std::uint32_t overdue = addItem("Overdue", clock.now() + 60);
    addItem("Later", clock.now() + 3600);
    addItem("Much later", clock.now() + 7200);
    ASSERT_TRUE(m_account.save(model::CurrentFormatTag));
    const std::string path = m_account.path();
    m_account.closeAccount();
    clock.advance(120);
    timer.checksAsked = 0;

    // Opened from the menu: the queue is not held, yet nothing fires while the items are read.
    ASSERT_EQ(m_account.openAccount(path), model::OpenResult::Opened);
    EXPECT_TRUE(actions.events.empty());
    // Three and not six: entries from before the close do not remain beside the reopened ones.
    EXPECT_EQ(queue.entries().size(), 3U);

    runAskedCheck();
    EXPECT_EQ(actions.events.back(), "dialog:Overdue");
    prompts.answers.push_back(true);
    answer({DialogResult::DeleteItem, 0});
    model::CToDoItem item;
    EXPECT_FALSE(m_account.getItem("Work", overdue, item));
    EXPECT_EQ(queue.entries().size(), 2U); // the others stay queued
    EXPECT_EQ(m_account.group("Work")->size(), 2U);
}

TEST_F(ReminderEngine, AnswerAfterItsAccountClosedTouchesNothingOfTheNext)
{
    const std::uint32_t id = addItem("Old account", clock.now());
    runAskedCheck();
    ASSERT_EQ(actions.waiting, 1);
    // Another account with an item of the same group and id takes the place of this one.
    m_account.newAccount(std::string("Other"), model::FirstRunContent::Leave);
    m_account.addGroup("Work");
    // With the same group and id, those two values alone cannot tell the queue that the open
    // dialog belongs to the closed account.
    ASSERT_EQ(addItem("New account", clock.now() + 3600), id);
    // A yes lies ready, so a late answer that was wrongly applied would delete the new item and
    // fail the checks below.
    prompts.answers.push_back(true);
    answer({DialogResult::DeleteItem, 0});
    EXPECT_TRUE(stored(id).reminder.enabled);
    EXPECT_TRUE(queue.holds("Work", id));
}

// A repeat value without a known meaning has to end the reminder like a one-time one; left enabled
// with its old due time, the item would be due again at every check.
TEST_F(ReminderEngine, UnknownRepeatKindFiresOnceInsteadOfForever)
{
    const std::uint32_t id = addItem("Odd", clock.now(), 0, 9);
    runAskedCheck();
    answer();
    EXPECT_FALSE(stored(id).reminder.enabled);
}

TEST(NextDueTime, MonthsAndYearsNormaliseLikeACalendar)
{
    // Must be in force before the table calls localTime(). Berlin changes to summer time on 28
    // March 2027, which the last three rows need.
    const ScopedTimeZone zone("Europe/Berlin");
    struct Case
    {
        Time from;
        model::RepeatKind repeat;
        Time to;
    };
    // An impossible day runs over into the next month: 31 January 2027 plus a month is 31
    // February, three days past the 28th, so 3 March; in the leap year 2028 it is 2 March. 29
    // February 2028 plus a year gives 1 March 2029.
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

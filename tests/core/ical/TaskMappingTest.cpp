#include "core/ical/TaskMapping.h"

#include <gtest/gtest.h>

#include "core/base/LocalTime.h"
#include "support/ItemBuilder.h"

namespace quorvalen::ical {
namespace {

using model::CToDoItem;
using model::Priority;

constexpr Time Due = 1'800'000'000;

// The creation time is fixed so that whole items can be compared with ==. Sound is switched on so
// that cases without an alarm show that import leaves it alone.
CToDoItem freshItem()
{
    CToDoItem item;
    item.created = 1'700'000'000;
    item.reminder.playSound = true;
    return item;
}

TEST(TaskMapping, PriorityFromTodo)
{
    // Tasks use 1 to 9 with 1 the most urgent: 1 to 4 are High, 5 is Normal, 6 to 9 are Low. Zero
    // and values outside the range give None.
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
    for (const auto& c : cases) {
        EXPECT_EQ(itemPriority(c.todo), static_cast<std::int32_t>(c.item)) << c.todo;
    }
}

TEST(TaskMapping, PriorityToTodo)
{
    // Each value written falls inside the band that is read back as the same priority. A task that
    // came in with 4 therefore goes out as 1, still High.
    EXPECT_EQ(todoPriority(static_cast<std::int32_t>(Priority::High)), 1);
    EXPECT_EQ(todoPriority(static_cast<std::int32_t>(Priority::Normal)), 5);
    EXPECT_EQ(todoPriority(static_cast<std::int32_t>(Priority::None)), 0) << "no PRIORITY";
    EXPECT_EQ(todoPriority(static_cast<std::int32_t>(Priority::Low)), 9);
    EXPECT_EQ(todoPriority(77), 0); // an unknown stored value
}

TEST(TaskMapping, UidIsStableAndTellsItemsApart)
{
    CToDoItem item = freshItem();
    item.id = 7;
    const std::string uid = stableUid("Home", "Errands", item);
    item.title = "renamed";
    item.done = true;
    // Only the account, the group and the id may feed the uid; a title or a done mark that did so
    // would turn an edited item into a new task.
    EXPECT_EQ(stableUid("Home", "Errands", item), uid);
    EXPECT_NE(stableUid("Home", "Errand", item), uid);
    // Joined without a boundary, both pairs would read "HomeErrands" and two different items would
    // share a uid.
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
    VTodo todo = todoFromItem("A", "G", item, 42);
    EXPECT_EQ(todo.summary, "Pay rent");
    // The item's CR LF pairs become single line feeds in the task.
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
    // The alarm is an absolute time: due less the lead, here 1'800'000'000 - 900 = 1'799'999'100.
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
    const CToDoItem item = test::ItemBuilder().everyField();
    // The id and the creation time are the receiving side's own: they come from the fresh item.
    CToDoItem expected = item;
    // The exported item's id and creation time are replaced in the expectation, while every other
    // field must come back equal.
    expected.id = freshItem().id;
    expected.created = freshItem().created;
    EXPECT_EQ(itemFromTodo(todoFromItem("A", "G", item, 1), freshItem()), expected);
}

TEST(TaskMapping, EveryFieldOfOursSurvivesACalendar)
{
    // The item arrives on a device whose new items look different: what ours says must win.
    CToDoItem elsewhere = freshItem();
    // These differ from the exported item on purpose: a field lost on the way would show the
    // receiver's value and fail the comparison.
    elsewhere.backgroundColour = 0x00FF0000;
    elsewhere.noteFont.setFace("Elsewhere Sans");
    const struct
    {
        const char* field;
        void (*change)(CToDoItem&);
    } cases[] = {
        {"no message box",
         [](CToDoItem& i) {
             i.reminder.displayMessage = false;
         }},
        {"e-mail",
         [](CToDoItem& i) {
             i.reminder.email = true;
         }},
        {"show note",
         [](CToDoItem& i) {
             i.reminder.showNote = true;
         }},
        {"sound and lead of a reminder that is off",
         [](CToDoItem& i) {
             i.reminder.playSound = false;
             i.reminder.lead = 1800;
         }},
        {"daily",
         [](CToDoItem& i) {
             i.reminder.repeat = 1;
         }},
        {"weekly",
         [](CToDoItem& i) {
             i.reminder.repeat = 2;
         }},
        {"monthly",
         [](CToDoItem& i) {
             i.reminder.repeat = 3;
         }},
        {"yearly",
         [](CToDoItem& i) {
             i.reminder.repeat = 4;
         }},
        {"a stored repeat value of no kind",
         [](CToDoItem& i) {
             i.reminder.repeat = 9;
         }},
        {"note colours",
         [](CToDoItem& i) {
             i.backgroundColour = 0x00123456, i.textColour = 0x00FFFFFF;
         }},
        {"note font",
         [](CToDoItem& i) {
             i.noteFont.setFace("DejaVu Serif"), i.noteFont.height = -19;
         }},
        {"note place and shown",
         [](CToDoItem& i) {
             i.noteRect = {-40, 10, 300, 220}, i.noteShown = true;
         }},
        {"always on top",
         [](CToDoItem& i) {
             i.alwaysOnTop = true;
         }},
        {"QuickList",
         [](CToDoItem& i) {
             i.inQuickList = true;
         }},
        {"priority none",
         [](CToDoItem& i) {
             i.priority = static_cast<std::int32_t>(Priority::None);
         }},
        {"reminder with its lead and sound",
         [](CToDoItem& i) {
             i.reminder.enabled = true;
             i.reminder.lead = 600;
             i.reminder.playSound = false;
             i.reminder.showNote = true;
         }},
    };
    for (const auto& c : cases) {
        // Id and creation time match those of elsewhere, as both start from freshItem; otherwise
        // the full comparison below could not hold.
        CToDoItem item = freshItem();
        item.title = "t";
        item.priority = static_cast<std::int32_t>(Priority::Normal);
        item.reminder.dueTime = Due;
        c.change(item);
        const CToDoItem back = itemFromTodo(todoFromItem("A", "G", item, 1), elsewhere);
        EXPECT_EQ(back, item) << c.field;
    }
}

TEST(TaskMapping, AnotherProgramsTaskKeepsTheItemsOwnFields)
{
    CToDoItem mine = freshItem();
    mine.backgroundColour = 0x00123456;
    mine.inQuickList = true;
    mine.reminder.email = true;
    mine.reminder.displayMessage = false;
    VTodo todo;
    todo.summary = "from a phone";
    todo.due = Due;
    todo.alarm = VAlarm{Due - 60, false};
    // This task has no own text, so what it cannot express stays as it is in mine, while the lead
    // is worked out from the alarm: Due - (Due - 60) = 60.
    const CToDoItem item = itemFromTodo(todo, mine);
    EXPECT_EQ(item.backgroundColour, 0x00123456U);
    EXPECT_TRUE(item.inQuickList);
    EXPECT_TRUE(item.reminder.email);
    EXPECT_FALSE(item.reminder.displayMessage);
    EXPECT_EQ(item.reminder.lead, 60);
    // As a new item its calendar alarm is a message, never an e-mail nobody asked for here.
    const CToDoItem fresh = newItemFromTodo(todo, mine);
    EXPECT_TRUE(fresh.reminder.displayMessage);
    EXPECT_FALSE(fresh.reminder.email);
    EXPECT_EQ(fresh.backgroundColour, 0x00123456U) << "the look of new notes here";
}

TEST(TaskMapping, OwnWordsDamagedOrMissingGiveAPlainItemsValue)
{
    VTodo todo = todoFromItem("A", "G", freshItem(), 1);
    // Readable words are used one by one, so T and E still take effect between damaged, unknown
    // and missing ones.
    todo.own = "V=1 B=nothex T=00FF00FF P=1.2.3 F=00 Z=9 M=7 E=1 junk";
    CToDoItem fresh = freshItem();
    // Set apart from the defaults, so that falling back to the receiving item instead of to a
    // plain one would be noticed.
    fresh.noteRect = {1, 1, 5, 5};
    fresh.backgroundColour = 0x00123456;
    fresh.reminder.displayMessage = false;
    const CToDoItem item = itemFromTodo(todo, fresh);
    const CToDoItem plain;
    EXPECT_EQ(item.backgroundColour, plain.backgroundColour);
    EXPECT_EQ(item.textColour, 0x00FF00FFU);
    EXPECT_EQ(item.noteRect, plain.noteRect);
    EXPECT_EQ(item.noteFont, plain.noteFont);
    EXPECT_EQ(item.reminder.displayMessage, plain.reminder.displayMessage);
    EXPECT_TRUE(item.reminder.email);
}

TEST(TaskMapping, AllDayIsTheLastSecondOfTheLocalDay)
{
    // A whole-day due time is stored as 23:59:59 local time, so the seconds decide: 23:59:00 is an
    // ordinary time of day, and so is midnight.
    const Time endOfDay = fromLocalDateTime({2027, 3, 12, 23, 59, 59}).value();
    EXPECT_TRUE(isAllDay(endOfDay));
    EXPECT_FALSE(isAllDay(endOfDay - 59)) << "23:59 typed";
    EXPECT_FALSE(isAllDay(fromLocalDateTime({2027, 3, 12, 0, 0, 0}).value()));
    CToDoItem item = freshItem();
    item.reminder.dueTime = endOfDay;
    EXPECT_TRUE(todoFromItem("A", "G", item, 1).dueAllDay);
}

TEST(TaskMapping, ChangesAreSeenAsTheItemSeesThem)
{
    VTodo before = todoFromItem("A", "G", freshItem(), 1);
    // 3 and 1 both map to High, so changing one into the other must report nothing, while 5 maps
    // to Normal and does.
    before.priority = 3;
    before.summary = "Buy milk";
    const struct
    {
        const char* name;
        void (*change)(VTodo&);
        unsigned fields;
    } cases[] = {
        {"PRIORITY 3 and 1 are both High", [](VTodo& t) { t.priority = 1; }, 0},
        {"white space at the ends", [](VTodo& t) { t.summary = " Buy milk\n"; }, 0},
        {"a new title", [](VTodo& t) { t.summary = "Buy bread"; }, SummaryField},
        {"Normal", [](VTodo& t) { t.priority = 5; }, PriorityField},
        {"done", [](VTodo& t) { t.completed = true; }, DoneField},
        {"due and alarm",
         [](VTodo& t) {
             t.due = Due;
             t.alarm = VAlarm{Due, true};
         },
         DueField | AlarmField},
        {"weekly", [](VTodo& t) { t.repeat = 2; }, RepeatField},
        {"own", [](VTodo& t) { t.own += " Q=1"; }, OwnField},
    };
    for (const auto& c : cases) {
        // A new copy for each row keeps the changes from adding up. The mask is compared exactly,
        // so an extra field reported fails just like a missing one.
        VTodo after = before;
        c.change(after);
        EXPECT_EQ(changedFields(before, after), c.fields) << c.name;
    }
}

TEST(TaskMapping, ComparableText)
{
    EXPECT_EQ(comparableText("  a b \t\r\n"), "a b");
    // A carriage return is removed, not turned into a line break, so a lone one joins its
    // neighbours: "one\rtwo" becomes "onetwo". Inner line feeds stay.
    EXPECT_EQ(comparableText("one\rtwo\r\nthree"), "onetwo\nthree");
    EXPECT_EQ(comparableText(" \r "), "");
}

} // namespace
} // namespace quorvalen::ical

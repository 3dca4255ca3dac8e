/*
 * Checks the reading and writing of iCalendar to-dos from three sides: files in the style of other
 * programs, damaged or odd text, and the writer's own output. readIcs turns text into a result
 * with an error, a list of VTodo values and the indexes of tasks whose zone was unknown; callers
 * check ok() before they rely on the list. writeIcs goes the other way, and its output is read
 * back by readIcs and, where Python's icalendar is installed, by that library too. sampleTodos
 * supplies the same three tasks to both of these checks. Times are compared as seconds since 1970
 * in UTC.
 */
#include "platform/ical/IcsFile.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include <gtest/gtest.h>

#include "core/base/LocalTime.h"
#include "core/ical/TaskMapping.h"
#include "support/ItemBuilder.h"
#include "support/LocalTime.h"
#include "support/TempDir.h"

namespace quorvalen::ical {
namespace {

// Binary mode keeps the CRLF line ends as they are in the file. A file that can't be opened yields
// an empty string, which readIcs refuses, so the caller's ok() check fails.
std::string fixture(const std::string& name)
{
    std::ifstream in(std::string(QUORVALEN_ICAL_DATA) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(IcsRead, DesktopCalendarFile)
{
    const IcsReadResult read = readIcs(fixture("desktop_calendar.ics"));
    ASSERT_TRUE(read.ok()) << read.error;
    ASSERT_EQ(read.todos.size(), 2U);

    const VTodo& apples = read.todos[0];
    EXPECT_EQ(apples.uid, "d1a7c0de-0001@example.org");
    EXPECT_EQ(apples.summary, "Äpfel, Birnen und Kürbisse für das Erntedankfest auf dem Markt am Samstag kaufen");
    EXPECT_EQ(apples.description,
              "Liste:\nÄpfel, Birnen\nNicht vergessen: Körbe mitbringen, sonst gibt es keine Tüten.");
    EXPECT_EQ(apples.priority, 1);
    EXPECT_FALSE(apples.completed);
    // 1783152000 is 2026-07-04 08:00 UTC, which is 10:00 at UTC+2. The alarm below is 900 seconds
    // earlier: VAlarm holds a point in time, not the distance to the due time.
    EXPECT_EQ(apples.due, 1783152000) << "10:00 summer time in the file's own zone";
    EXPECT_EQ(apples.alarm, (VAlarm{1783151100, true}));

    const VTodo& taxes = read.todos[1];
    EXPECT_TRUE(taxes.completed);
    EXPECT_EQ(taxes.priority, 9);
    // 1768496400 is 2026-01-15 17:00 UTC, so the offset is one hour here and two in the summer
    // task. The alarm is exactly one day earlier.
    EXPECT_EQ(taxes.due, 1768496400) << "18:00 winter time";
    EXPECT_EQ(taxes.alarm, (VAlarm{1768410000, false}));
}

TEST(IcsRead, PhoneTaskFile)
{
    const IcsReadResult read = readIcs(fixture("phone_tasks.ics"));
    ASSERT_TRUE(read.ok()) << read.error;
    ASSERT_EQ(read.todos.size(), 3U) << "the event is not a task";

    const VTodo& plumber = read.todos[0];
    EXPECT_TRUE(plumber.completed) << "COMPLETED without STATUS";
    EXPECT_EQ(plumber.due, 1772460000) << "zone known by name only";
    EXPECT_EQ(plumber.alarm, (VAlarm{1772456400, false})) << "trigger relative to the start";

    const VTodo& passport = read.todos[1];
    EXPECT_EQ(passport.priority, 0);
    // 1796083200 is 2026-12-01 00:00 UTC, and 86399 seconds later it is 23:59:59. The sum is the
    // end of the local day only when the test runs with UTC as its local zone.
    EXPECT_EQ(passport.due, 1796083200 + 86399) << "an all-day date: the end of that local day";
    EXPECT_TRUE(passport.dueAllDay);
    EXPECT_EQ(passport.alarm, (VAlarm{1796029200, true})) << "absolute trigger";

    EXPECT_FALSE(read.todos[2].due);
    EXPECT_FALSE(read.todos[2].alarm);
}

TEST(IcsRead, StatesOfOtherProgramsReadAsDoneOrOpen)
{
    // Each entry is put into an otherwise minimal task. COMPLETED or a percentage of 100 is enough
    // for done without any STATUS, while 40 percent stays open.
    const struct
    {
        const char* lines;
        bool done;
    } cases[] = {
        {"STATUS:NEEDS-ACTION", false},
        {"STATUS:IN-PROCESS\r\nPERCENT-COMPLETE:40", false},
        {"STATUS:COMPLETED", true},
        {"COMPLETED:20260101T000000Z", true},
        {"PERCENT-COMPLETE:100", true},
        // Cancelled is nothing left to do: it does not nag as an open item.
        {"STATUS:CANCELLED", true},
    };
    for (const auto& c : cases) {
        const std::string text =
            std::string("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//x//EN\r\nBEGIN:VTODO\r\nUID:u\r\n") + c.lines
            + "\r\nEND:VTODO\r\nEND:VCALENDAR\r\n";
        const IcsReadResult read = readIcs(text);
        ASSERT_EQ(read.todos.size(), 1U) << c.lines;
        EXPECT_EQ(read.todos[0].completed, c.done) << c.lines;
    }
}

TEST(IcsRead, DamagedFilesFailOrReadCleanly)
{
    // A hundred thousand components opened and never closed: the reader has to return an error
    // here, where unlimited recursion for each level could exhaust the stack.
    const std::string deep = [] {
        std::string text = "BEGIN:VCALENDAR\r\n";
        for (int i = 0; i < 100000; ++i) {
            text += "BEGIN:VTODO\r\n";
        }
        return text;
    }();
    // The string with the NUL byte is built with an explicit length, because a std::string made
    // from a plain literal would end at that byte. The size case is one byte over MaxIcsBytes.
    const struct
    {
        const char* name;
        std::string bytes;
        bool ok;
    } cases[] = {
        {"empty", "", false},
        {"not a calendar", "hello, world\n", false},
        {"a NUL byte", std::string("BEGIN:VCALENDAR\r\n\0END:VCALENDAR\r\n", 34), false},
        {"nesting without end", deep, false},
        {"too large", std::string(MaxIcsBytes + 1, 'A'), false},
        {"truncated task",
         "BEGIN:VCALENDAR\r\nBEGIN:VTODO\r\nSUMMARY:half\r\nDUE;TZID=Nowhere/Land:20261301T250000\r\n",
         false},
        {"nonsense values",
         "BEGIN:VCALENDAR\r\nBEGIN:VTODO\r\nPRIORITY:many\r\nDUE:yesterday\r\nBEGIN:VALARM\r\nTRIGGER:soon\r\n"
         "END:VALARM\r\nEND:VTODO\r\nEND:VCALENDAR\r\n",
         true},
    };
    for (const auto& c : cases) {
        const IcsReadResult read = readIcs(c.bytes);
        EXPECT_EQ(read.ok(), c.ok) << c.name << ": " << read.error;
        // In the case that reads successfully, the unreadable DUE and TRIGGER must leave their
        // fields empty instead of turning into some made-up time; the task itself is kept.
        for (const VTodo& todo : read.todos) {
            EXPECT_FALSE(todo.due) << c.name;
            EXPECT_FALSE(todo.alarm) << c.name;
        }
    }
}

// A zone neither in the file nor known keeps the wall-clock time, as a floating time would, and
// the to-do is named for the import summary; a known zone is no fallback.
TEST(IcsRead, AnUnknownZoneIsReadAsLocalTimeAndCounted)
{
    // With Berlin as the local zone, the three tasks name one instant in three ways: 10:00 in a
    // known zone, 10:00 in an unknown zone read as local time, and 09:00 UTC.
    const test::ScopedTimeZone zone("Europe/Berlin");
    const IcsReadResult read = readIcs("BEGIN:VCALENDAR\r\n"
                                       "BEGIN:VTODO\r\nSUMMARY:known\r\nDUE;TZID=Europe/Berlin:20260101T100000\r\n"
                                       "END:VTODO\r\n"
                                       "BEGIN:VTODO\r\nSUMMARY:unknown\r\nDUE;TZID=Nowhere/Land:20260101T100000\r\n"
                                       "BEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER;VALUE=DATE-TIME;TZID=Nowhere/Land:"
                                       "20260101T094500\r\nEND:VALARM\r\nEND:VTODO\r\n"
                                       "BEGIN:VTODO\r\nSUMMARY:utc\r\nDUE:20260101T090000Z\r\nEND:VTODO\r\n"
                                       "END:VCALENDAR\r\n");
    ASSERT_TRUE(read.ok()) << read.error;
    ASSERT_EQ(read.todos.size(), 3U);
    const Time tenInBerlin = 1767258000; // 2026-01-01 09:00 UTC
    for (const VTodo& todo : read.todos) {
        EXPECT_EQ(todo.due, tenInBerlin) << todo.summary;
    }
    ASSERT_TRUE(read.todos[1].alarm);
    // The trigger names the unknown zone as well, so 09:45 is read as local time too and lies 15
    // minutes before the due time.
    EXPECT_EQ(read.todos[1].alarm->at, tenInBerlin - 15 * 60);
    EXPECT_EQ(read.localTimeFallbacks, std::vector<std::size_t>{1});
}

// One task with all its text and times, one completed and one without date or alarm. The texts
// hold commas, a semicolon, quotes, a line break and non-ASCII letters, and the first title is too
// long for one line, so escaping and folding are both exercised.
std::vector<VTodo> sampleTodos()
{
    VTodo full;
    full.uid = "0123456789abcdef-7-1700000000@quorvalen";
    full.summary =
        "Kürbisse, Äpfel; und \"Birnen\" – ein sehr langer Titel, der gefaltet werden muss, weil er lang ist";
    full.description = "eins\nzwei, drei";
    full.priority = 1;
    full.due = 1783152000;
    full.alarm = VAlarm{1783151100, true};
    full.dtstamp = 1781000000;
    VTodo done;
    done.uid = "0123456789abcdef-8-1700000001@quorvalen";
    done.summary = "Done";
    done.priority = 9;
    done.completed = true;
    done.due = 1768496400;
    done.alarm = VAlarm{1768410000, false};
    done.dtstamp = 1781000000;
    VTodo bare;
    bare.uid = "0123456789abcdef-9-1700000002@quorvalen";
    bare.summary = "No date";
    bare.priority = 5;
    bare.dtstamp = 1781000000;
    return {full, done, bare};
}

TEST(IcsWrite, ReadsBackTheSameTasks)
{
    const std::string text = writeIcs(sampleTodos());
    EXPECT_NE(text.find("PRODID:"), std::string::npos);
    EXPECT_NE(text.find("VERSION:2.0"), std::string::npos);
    // A CRLF followed by a space is how iCalendar continues a folded line.
    EXPECT_NE(text.find("\r\n "), std::string::npos) << "long lines are folded";
    const IcsReadResult read = readIcs(text);
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.todos, sampleTodos());
}

TEST(IcsWrite, AnItemWithEveryFieldComesBackWhole)
{
    const model::CToDoItem timed = test::ItemBuilder().everyField();
    // A date without a time takes the writer's other form of DUE.
    const model::CToDoItem allDay =
        test::ItemBuilder().everyField().due(fromLocalDateTime({2099, 12, 31, 23, 59, 59}).value());
    // The end of the local day, 23:59:59, marks a due time as all-day. Without this check the
    // second pass could quietly test the timed form again.
    ASSERT_TRUE(isAllDay(allDay.reminder.dueTime));
    for (const model::CToDoItem& item : {timed, allDay}) {
        SCOPED_TRACE(item.reminder.dueTime);
        const IcsReadResult read = readIcs(writeIcs({todoFromItem("A", "G", item, 1)}));
        ASSERT_TRUE(read.ok()) << read.error;
        ASSERT_EQ(read.todos.size(), 1U);
        // The id and the creation time are the receiving side's own.
        model::CToDoItem expected = item;
        expected.id = 0;
        expected.created = 0;
        // The blank item passed in can't make up for a field that was lost on the way, so the
        // comparison shows whether the file carried each one.
        EXPECT_EQ(itemFromTodo(read.todos[0], model::CToDoItem{}), expected);
    }
}

TEST(IcsWrite, IndependentReaderAgrees)
{
    // The status is 0 only if the interpreter starts and the import succeeds; anything else skips
    // the test.
    if (std::system("/usr/bin/python3 -c 'import icalendar' >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "python3-icalendar is not installed";
    }
    test::TempDir dir;
    const std::string ics = dir.file("out.ics");
    // The temporary stream closes at the end of this statement, so the whole file is on disk
    // before Python opens it.
    std::ofstream(ics, std::ios::binary) << writeIcs(sampleTodos());
    // Prints one line per task, with 0 for a missing DUE and | for line breaks in the description.
    // total_seconds() exists only on a duration, so an alarm written with an absolute time would
    // end the script with an error.
    const std::string script =
        "import sys, icalendar\n"
        "cal = icalendar.Calendar.from_ical(open(sys.argv[1], 'rb').read())\n"
        "assert cal['VERSION'] == '2.0' and cal['PRODID']\n"
        "for t in cal.walk('VTODO'):\n"
        "    due = int(t.decoded('DUE').timestamp()) if 'DUE' in t else 0\n"
        "    alarms = [(str(a['ACTION']), int(a.decoded('TRIGGER').total_seconds())) for a in t.walk('VALARM')]\n"
        "    print(t['UID'], t['SUMMARY'], t.get('DESCRIPTION', '').replace('\\n', '|'), int(t['PRIORITY']),\n"
        "          t['STATUS'], due, alarms, sep=';')\n";
    const std::string scriptPath = dir.file("read.py");
    std::ofstream(scriptPath) << script;
    const std::string command = "/usr/bin/python3 " + scriptPath + " " + ics;
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buffer[512];
    // Reads to the end of the output before pclose; longer lines simply arrive in several pieces
    // and are joined again.
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        out += buffer;
    }
    ASSERT_EQ(pclose(pipe), 0) << out;
    // The alarms appear as distances from the due time: 1783151100 - 1783152000 is -900, and
    // 1768410000 - 1768496400 is -86400.
    EXPECT_EQ(out,
              "0123456789abcdef-7-1700000000@quorvalen;Kürbisse, Äpfel; und \"Birnen\" – ein sehr langer Titel, der "
              "gefaltet werden muss, weil er lang ist;eins|zwei, drei;1;NEEDS-ACTION;1783152000;[('AUDIO', -900)]\n"
              "0123456789abcdef-8-1700000001@quorvalen;Done;;9;COMPLETED;1768496400;[('DISPLAY', -86400)]\n"
              "0123456789abcdef-9-1700000002@quorvalen;No date;;5;NEEDS-ACTION;0;[]\n");
}

} // namespace
} // namespace quorvalen::ical

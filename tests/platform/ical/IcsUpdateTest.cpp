// A change written into another program's task rewrites only what changed: every other line, alarm
// and component stays byte for byte. Runs in New York (TZ), west of the device that made the task.
#include <functional>
#include <set>

#include <gtest/gtest.h>

#include "core/base/LocalTime.h"
#include "core/ical/TaskMapping.h"
#include "platform/ical/IcsFile.h"

namespace quorvalen::ical {
namespace {

using model::CToDoItem;

constexpr Time Now = 1'804'000'000; // 2027-03-02T15:06:40Z
// The same instant as Now in iCalendar's UTC form; the two have to be changed together, because
// the tests look for this text in stamps made from Now.
constexpr const char* NowText = "20270302T150640Z";

// The parts of the task that vary between tests. Each string holds complete content lines without
// the last CRLF, which peerTask adds, and an empty string leaves the property out.
struct Peer
{
    // 17:00 on 12 March 2027 is still winter time in New York, so this is 22:00 UTC.
    std::string due = "DUE;TZID=America/New_York:20270312T170000";
    std::string priority = "PRIORITY:3";
    std::string status = "STATUS:IN-PROCESS\r\nPERCENT-COMPLETE:40";
    std::string extra;      // more properties of the task
    std::string occurrence; // a component after the task
};

// Builds a calendar with much that an update has to carry through untouched: a zone definition, a
// folded and escaped description, unknown properties and three alarms. Only the first alarm is
// counted from the start; the second is counted from the end and the third has a fixed time.
std::string peerTask(const Peer& p)
{
    std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Peer//Tasks 1.0//EN\r\n"
                       "BEGIN:VTIMEZONE\r\nTZID:America/New_York\r\n"
                       "BEGIN:DAYLIGHT\r\nTZOFFSETFROM:-0500\r\nTZOFFSETTO:-0400\r\nTZNAME:EDT\r\n"
                       "DTSTART:19700308T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=2SU\r\nEND:DAYLIGHT\r\n"
                       "BEGIN:STANDARD\r\nTZOFFSETFROM:-0400\r\nTZOFFSETTO:-0500\r\nTZNAME:EST\r\n"
                       "DTSTART:19701101T020000\r\nRRULE:FREQ=YEARLY;BYMONTH=11;BYDAY=1SU\r\nEND:STANDARD\r\n"
                       "END:VTIMEZONE\r\n"
                       "BEGIN:VTODO\r\nUID:peer-1\r\nDTSTAMP:20270101T100000Z\r\nCREATED:20270101T100000Z\r\n"
                       "LAST-MODIFIED:20270101T100000Z\r\nSEQUENCE:4\r\nSUMMARY:Call the plumber\r\n"
                       "DESCRIPTION:A long description that a peer folded at seventy-five octets as t\r\n"
                       " he format asks\\, with an escaped comma\r\n"
                       "DTSTART;TZID=America/New_York:20270310T090000\r\n";
    // Empty parts are skipped, since they would otherwise leave a blank line inside the task.
    for (const std::string* line : {&p.due, &p.priority, &p.status, &p.extra}) {
        if (!line->empty()) {
            text += *line + "\r\n";
        }
    }
    text += "CATEGORIES:Home,Errands\r\nLOCATION:Basement\r\nURL:https://example.org/plumber\r\nCLASS:PRIVATE\r\n"
            "X-PEER-COLOUR:#ff0000\r\nX-UNKNOWN-THING;X-PARAM=yes:kept as it is\r\n"
            "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:Plumber\r\nTRIGGER;RELATED=START:-PT1H\r\nEND:VALARM\r\n"
            "BEGIN:VALARM\r\nACTION:EMAIL\r\nSUMMARY:Plumber\r\nDESCRIPTION:Call\r\nATTENDEE:mailto:a@example.org\r\n"
            "TRIGGER;RELATED=END:-P1D\r\nEND:VALARM\r\n"
            "BEGIN:VALARM\r\nACTION:AUDIO\r\nTRIGGER;VALUE=DATE-TIME:20270311T120000Z\r\nEND:VALARM\r\n"
            "END:VTODO\r\n";
    return text + p.occurrence + "END:VCALENDAR\r\n";
}

// The text without the content lines named, nor those of the task's first alarm when asked: what
// must be the same before and after a change.
std::string without(const std::string& text, const std::set<std::string>& names, bool firstAlarm)
{
    std::string out;
    std::size_t start = 0;
    int alarms = 0;
    bool inFirstAlarm = false;
    std::string name;
    while (start < text.size()) {
        // The end lies just past the line feed, so each piece keeps its line ending and the result
        // is comparable byte for byte. A last line without a line feed runs to the end of the
        // text.
        std::size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end + 1;
        const std::string line = text.substr(start, end - start);
        start = end;
        // A line that starts with a space continues the one before it. It keeps that property's
        // name, so a folded property is dropped or kept as a whole.
        if (line[0] != ' ') {
            // The name stops at the first parameter or value: both DUE;TZID=... and DUE:... give
            // DUE. Names count in every component, so DTSTART also covers the lines in the zone
            // definition.
            name = line.substr(0, line.find_first_of(";:"));
        }
        // The counter only moves on a BEGIN:VALARM line, so the flag can be set by the first alarm
        // and by no later one.
        if (line.rfind("BEGIN:VALARM", 0) == 0 && alarms++ == 0) {
            inFirstAlarm = firstAlarm;
        }
        // Decided before the flag is cleared below, so that the END:VALARM line goes together with
        // the alarm it closes.
        const bool skip = names.contains(name) || inFirstAlarm;
        if (inFirstAlarm && line.rfind("END:VALARM", 0) == 0) {
            inFirstAlarm = false;
        }
        if (!skip) {
            out += line;
        }
    }
    return out;
}

// One edit to an item, with the lines of the peer's text that the edit is allowed to touch.
// Anything else that differs afterwards fails the test.
struct Change
{
    const char* name;
    std::function<void(CToDoItem&)> apply;
    std::set<std::string> rewrites; // the lines it may rewrite, beside the stamps and our own line
    bool firstAlarm = false;
};

// Done is flipped, not set, so tasks that are already completed get reopened by the same entry.
// The e-mail entry allows no property of its own: it may show only in the stamps and in our own
// line.
std::vector<Change> changes()
{
    return {
        {"title", [](CToDoItem& i) { i.title = "Call the electrician"; }, {"SUMMARY"}},
        {"message", [](CToDoItem& i) { i.message = "new\r\ntext"; }, {"DESCRIPTION"}},
        {"priority", [](CToDoItem& i) { i.priority = static_cast<std::int32_t>(model::Priority::Low); }, {"PRIORITY"}},
        {"done", [](CToDoItem& i) { i.done = !i.done; }, {"STATUS", "COMPLETED", "PERCENT-COMPLETE"}},
        // The reminder is a lead before the due time: an alarm counted from the start follows it.
        {"due", [](CToDoItem& i) { i.reminder.dueTime += 86400; }, {"DUE", "DURATION"}, true},
        {"reminder lead", [](CToDoItem& i) { i.reminder.lead += 600; }, {}, true},
        {"e-mail reminder", [](CToDoItem& i) { i.reminder.email = true; }, {}},
    };
}

// Gives 19 variants: four forms of DUE, ten priorities, four states and one repeating series. With
// the seven entries of changes() that makes 133 combinations.
std::vector<std::pair<std::string, Peer>> peers()
{
    std::vector<std::pair<std::string, Peer>> out;
    for (const char* due : {"DUE;VALUE=DATE:20270312",
                            "DUE;TZID=America/New_York:20270312T170000",
                            "DUE:20270312T170000",
                            "DUE:20270312T220000Z"}) {
        Peer p;
        p.due = due;
        out.emplace_back(due, p);
    }
    // 0 stands for a task without a PRIORITY line, so the update also has to cope with a property
    // that isn't there yet.
    for (int priority = 0; priority <= 9; ++priority) {
        Peer p;
        p.priority = priority == 0 ? "" : "PRIORITY:" + std::to_string(priority);
        out.emplace_back(priority == 0 ? "no PRIORITY" : p.priority, p);
    }
    for (const char* status : {"STATUS:NEEDS-ACTION",
                               "STATUS:COMPLETED\r\nCOMPLETED:20270305T080000Z\r\nPERCENT-COMPLETE:100",
                               "STATUS:CANCELLED",
                               "PERCENT-COMPLETE:100"}) {
        Peer p;
        p.status = status;
        out.emplace_back(status, p);
    }
    Peer occurrence;
    // The series starts on Wednesday 10 March. The extra component shares its UID and replaces the
    // occurrence of 17 March, so it must neither be read as a second task nor be altered by an
    // update.
    occurrence.extra = "RRULE:FREQ=WEEKLY;BYDAY=WE;COUNT=10";
    occurrence.occurrence = "BEGIN:VTODO\r\nUID:peer-1\r\nRECURRENCE-ID;TZID=America/New_York:20270317T090000\r\n"
                            "DTSTAMP:20270101T100000Z\r\nSUMMARY:Call the plumber (moved)\r\nEND:VTODO\r\n";
    out.emplace_back("RRULE with an occurrence of its own", occurrence);
    return out;
}

// Uses EXPECT because gtest's ASSERT macros need a function returning void. After a failed read it
// therefore goes on and returns a blank item instead of taking the front of an empty list.
CToDoItem itemOf(const std::string& text)
{
    const IcsReadResult read = readIcs(text);
    EXPECT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.todos.size(), 1U) << "an occurrence is part of its series";
    return read.todos.empty() ? CToDoItem{} : itemFromTodo(read.todos.front(), CToDoItem{});
}

TEST(IcsUpdate, AChangeOfOneFieldLeavesEveryOtherLineAsItWas)
{
    // Lines that any real change may rewrite, whichever field was edited.
    const std::set<std::string> stamps = {"DTSTAMP", "LAST-MODIFIED", "SEQUENCE", "X-QUORVALEN-ITEM"};
    for (const auto& [peerName, peer] : peers()) {
        const std::string original = peerTask(peer);
        // In peers() only the repeating variant fills extra, so this is enough to recognise it.
        const bool repeating = !peer.extra.empty();
        for (const Change& change : changes()) {
            SCOPED_TRACE(peerName + ", changed: " + change.name);
            // The item is read from the peer's own text, so the edit applied next is its only
            // difference from what the file says.
            CToDoItem item = itemOf(original);
            change.apply(item);
            VTodo todo = todoFromItem("", "", item, Now);
            todo.uid = "peer-1";
            const std::optional<IcsUpdate> updated = updateIcs(original, todo);
            ASSERT_TRUE(updated.has_value());
            std::set<std::string> rewrites = change.rewrites;
            rewrites.insert(stamps.begin(), stamps.end());
            const bool advances = repeating && std::string(change.name) == "done";
            if (advances || (repeating && std::string(change.name) == "due")) {
                // Replaces the set chosen above. Moving a repeating task shifts DTSTART along with
                // DUE, and marking it done moves it on without completing it, so STATUS and
                // PERCENT-COMPLETE are not allowed to change here.
                rewrites = stamps;
                rewrites.insert({"DUE", "DTSTART"});
            }
            // Both texts pass through the same filter, so a permitted line may be added, removed
            // or rewritten without showing up as a difference.
            EXPECT_EQ(without(updated->text, rewrites, change.firstAlarm),
                      without(original, rewrites, change.firstAlarm));
            EXPECT_EQ(updated->advanced, advances);
            // The peer's task starts at SEQUENCE 4, and one update raises it by exactly one.
            EXPECT_NE(updated->text.find("SEQUENCE:5\r\n"), std::string::npos);
            EXPECT_NE(updated->text.find(std::string("LAST-MODIFIED:") + NowText), std::string::npos);
            // An advanced task reads back open and with a later date, so it can't equal the item
            // that was marked done.
            if (!advances) {
                EXPECT_EQ(itemOf(updated->text), item) << updated->text;
            }
        }
    }
}

TEST(IcsUpdate, ANewDueTimeKeepsTheFormOfTheOldOne)
{
    const struct
    {
        const char* before;
        const char* after;
    } cases[] = {
        {"DUE;TZID=America/New_York:20270312T170000", "DUE;TZID=America/New_York:20270313T170000"},
        {"DUE;VALUE=DATE:20270312", "DUE;VALUE=DATE:20270313"},
        {"DUE:20270312T170000", "DUE:20270313T170000"},
        {"DUE:20270312T220000Z", "DUE:20270313T220000Z"},
    };
    for (const auto& c : cases) {
        Peer peer;
        peer.due = c.before;
        const std::string original = peerTask(peer);
        CToDoItem item = itemOf(original);
        // One day in seconds. New York changes its clocks on 14 March, so from the 12th to the
        // 13th the wall-clock time stays at 17:00.
        item.reminder.dueTime += 86400;
        VTodo todo = todoFromItem("", "", item, Now);
        todo.uid = "peer-1";
        const std::string text = updateIcs(original, todo).value().text;
        // The CRLF belongs to the search text: without it, a floating time that had been turned
        // into UTC by an added Z would still match.
        EXPECT_NE(text.find(std::string(c.after) + "\r\n"), std::string::npos) << text;
    }
}

TEST(IcsUpdate, DoneAndOpenAgainAsOtherTaskProgramsWriteThem)
{
    Peer open;
    const std::string original = peerTask(open);
    CToDoItem item = itemOf(original);
    ASSERT_FALSE(item.done) << "IN-PROCESS at 40% is open";
    item.done = true;
    VTodo todo = todoFromItem("", "", item, Now);
    todo.uid = "peer-1";
    const std::string done = updateIcs(original, todo).value().text;
    for (const std::string& line :
         {std::string("STATUS:COMPLETED"), std::string("COMPLETED:") + NowText, std::string("PERCENT-COMPLETE:100")}) {
        EXPECT_NE(done.find("\r\n" + line + "\r\n"), std::string::npos) << line;
    }
    // The second update works on the result of the first, one minute later. Reopening leads to
    // NEEDS-ACTION; the original IN-PROCESS at 40 percent was overwritten when the task was
    // completed.
    item.done = false;
    todo = todoFromItem("", "", item, Now + 60);
    todo.uid = "peer-1";
    const std::string reopened = updateIcs(done, todo).value().text;
    EXPECT_NE(reopened.find("STATUS:NEEDS-ACTION\r\n"), std::string::npos);
    // The colon matters: it finds a COMPLETED property but would not match the value in
    // STATUS:COMPLETED.
    EXPECT_EQ(reopened.find("COMPLETED:"), std::string::npos);
    EXPECT_EQ(reopened.find("PERCENT-COMPLETE"), std::string::npos);
}

TEST(IcsUpdate, DoneOnARepeatingTaskMovesItToTheNextOccurrence)
{
    Peer weekly;
    weekly.extra = "RRULE:FREQ=WEEKLY;BYDAY=WE;COUNT=10";
    const std::string original = peerTask(weekly);
    CToDoItem item = itemOf(original);
    EXPECT_EQ(item.reminder.repeat, static_cast<std::int32_t>(model::RepeatKind::Week));
    item.done = true;
    VTodo todo = todoFromItem("", "", item, Now);
    todo.uid = "peer-1";
    // The due time moves from 22:00 UTC on the 12th to 21:00 UTC on the 19th. Adding 604800
    // seconds instead would give 18:00 on the New York clock.
    const IcsUpdate updated = updateIcs(original, todo).value();
    EXPECT_TRUE(updated.advanced);
    // A week on, across the change to summer time: the same wall-clock times in the task's zone.
    EXPECT_NE(updated.text.find("\r\nDUE;TZID=America/New_York:20270319T170000\r\n"), std::string::npos)
        << updated.text;
    // The start moves by the same week as the due time, which keeps the distance between them on
    // the calendar.
    EXPECT_NE(updated.text.find("\r\nDTSTART;TZID=America/New_York:20270317T090000\r\n"), std::string::npos);
    EXPECT_NE(updated.text.find("STATUS:IN-PROCESS"), std::string::npos) << "not completed";
    EXPECT_FALSE(itemOf(updated.text).done);

    Peer last = weekly;
    // COUNT=1 allows only the occurrence at DTSTART, so there is nothing to move on to and done
    // really completes the task.
    last.extra = "RRULE:FREQ=WEEKLY;COUNT=1";
    const std::string once = peerTask(last);
    item = itemOf(once);
    item.done = true;
    todo = todoFromItem("", "", item, Now);
    todo.uid = "peer-1";
    const IcsUpdate completed = updateIcs(once, todo).value();
    EXPECT_FALSE(completed.advanced) << "no occurrence left: the series is done";
    EXPECT_TRUE(itemOf(completed.text).done);
}

TEST(IcsUpdate, ReminderOffTakesEveryAlarmAndOursReplacesOnlyTheFirst)
{
    const std::string original = peerTask(Peer{});
    CToDoItem item = itemOf(original);
    ASSERT_TRUE(item.reminder.enabled);
    // The peer's three alarms differ in action and in how their time is given; switching the
    // reminder off has to remove all of them.
    item.reminder.enabled = false;
    VTodo todo = todoFromItem("", "", item, Now);
    todo.uid = "peer-1";
    const std::string off = updateIcs(original, todo).value().text;
    EXPECT_EQ(off.find("BEGIN:VALARM"), std::string::npos) << "any alarm left would read back as a reminder";
    EXPECT_FALSE(itemOf(off).reminder.enabled);
}

TEST(IcsUpdate, LineFeedsAndFoldsOfTheTextStay)
{
    std::string original = peerTask(Peer{});
    // The same task with bare line feeds. The update has to follow that style in the lines it
    // writes itself, not only in those it copies.
    std::string lf;
    for (const char c : original) {
        if (c != '\r') {
            lf += c;
        }
    }
    CToDoItem item = itemOf(lf);
    // With 81 characters the title can't fit on one line, so the new SUMMARY contains a fold whose
    // line break is checked too.
    item.title = "Other title, quite a bit longer than seventy-five octets so that libical folds it";
    VTodo todo = todoFromItem("", "", item, Now);
    todo.uid = "peer-1";
    const std::string text = updateIcs(lf, todo).value().text;
    EXPECT_EQ(text.find('\r'), std::string::npos);
    // The peer's fold falls in the middle of a word; finding it in the same place shows that the
    // description was not written anew.
    EXPECT_NE(text.find("as t\n he format asks"), std::string::npos);
    EXPECT_EQ(itemOf(text).title, item.title);
}

TEST(IcsUpdate, NothingChangedLeavesTheTextAlone)
{
    const std::string original = peerTask(Peer{});
    VTodo todo = todoFromItem("", "", itemOf(original), Now);
    todo.uid = "peer-1";
    todo.own.clear(); // as another program's task says nothing of our own fields
    // Not even the stamps move: although the to-do was made with Now, SEQUENCE and LAST-MODIFIED
    // keep their old values when there is nothing to write.
    EXPECT_EQ(updateIcs(original, todo).value().text, original);
}

TEST(IcsUpdate, RefusesTextWithoutATask)
{
    VTodo todo;
    todo.uid = "u1";
    // The last text does contain the UID being looked for, but on an event. A matching UID alone
    // is not enough, and the result is an empty optional, not a text with a task added.
    for (const char* text :
         {"", "garbage", "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:u1\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(updateIcs(text, todo).has_value());
    }
}

} // namespace
} // namespace quorvalen::ical

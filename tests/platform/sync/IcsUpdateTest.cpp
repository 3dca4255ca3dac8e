// A change written into the server's copy of a task keeps what other programs put there.
#include <gtest/gtest.h>

#include "platform/ical/IcsFile.h"

namespace quorvalen::ical {
namespace {

// The task to change comes second, so it has to be found by its UID and not by position. Its
// category and X- property have no counterpart set in the update, while its progress and alarm
// contradict it.
constexpr const char* PhoneTask = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//phone//EN\r\n"
                                  "BEGIN:VTODO\r\nUID:other\r\nSUMMARY:not this one\r\nEND:VTODO\r\n"
                                  "BEGIN:VTODO\r\nUID:u1\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:old\r\n"
                                  "CATEGORIES:Errands\r\nX-PHONE-COLOUR:red\r\nPERCENT-COMPLETE:40\r\n"
                                  "BEGIN:VALARM\r\nACTION:DISPLAY\r\nDESCRIPTION:x\r\nTRIGGER:-PT5M\r\nEND:VALARM\r\n"
                                  "END:VTODO\r\nEND:VCALENDAR\r\n";

TEST(IcsUpdate, ReplacesWhatTheItemCarriesAndKeepsTheRest)
{
    VTodo todo;
    todo.uid = "u1";
    todo.summary = "new";
    todo.description = "two\nlines";
    todo.completed = true;
    todo.priority = 1;
    const std::optional<std::string> updated = updateIcs(PhoneTask, todo);
    ASSERT_TRUE(updated.has_value());
    EXPECT_NE(updated->find("CATEGORIES:Errands"), std::string::npos);
    EXPECT_NE(updated->find("X-PHONE-COLOUR:red"), std::string::npos);
    // 40 percent would contradict a task that is now completed.
    EXPECT_EQ(updated->find("PERCENT-COMPLETE"), std::string::npos);
    EXPECT_EQ(updated->find("BEGIN:VALARM"), std::string::npos) << "the item has no reminder";
    // Reading the result back shows that it is still valid, that the other task is untouched, and
    // that the line break in the description survives escaping.
    const IcsReadResult read = readIcs(*updated);
    ASSERT_TRUE(read.ok());
    ASSERT_EQ(read.todos.size(), 2U);
    EXPECT_EQ(read.todos[0].summary, "not this one");
    EXPECT_EQ(read.todos[1].summary, "new");
    EXPECT_EQ(read.todos[1].description, "two\nlines");
    EXPECT_TRUE(read.todos[1].completed);
    EXPECT_EQ(read.todos[1].priority, 1);
}

// The last text holds an event with the very UID asked for, so a matching UID is not enough: the
// component must be a VTODO.
TEST(IcsUpdate, RefusesTextWithoutATask)
{
    VTodo todo;
    todo.uid = "u1";
    for (const char* text :
         {"", "garbage", "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:u1\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(updateIcs(text, todo).has_value());
    }
}

} // namespace
} // namespace quorvalen::ical

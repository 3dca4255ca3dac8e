// ical export and ical import: calendar files of other programs, the round trip, refusals.

#include <algorithm>

#include <QFile>

#include "CliRunner.h"

namespace quorvalen::cli::test {
namespace {

using namespace Qt::Literals::StringLiterals;

// QUORVALEN_ICAL_DATA has to be a string literal given by the build, since the compiler joins it
// to the "/".
QString icalFixture(const QString& name)
{
    return QStringLiteral(QUORVALEN_ICAL_DATA "/") + name;
}

// Gives the UID lines in file order, with "UID:" but without the line ending. A match begins at
// the newline before the line: with that newline at 10 and the '\r' at 20, substr(11, 9) yields
// "UID:new-1". Including the newline keeps a property whose name merely ends in UID from matching.
std::vector<std::string> uids(const std::string& ics)
{
    std::vector<std::string> found;
    for (std::size_t at = ics.find("\nUID:"); at != std::string::npos; at = ics.find("\nUID:", at + 1)) {
        found.push_back(ics.substr(at + 1, ics.find('\r', at) - at - 1));
    }
    return found;
}

TEST_F(CliTest, ImportsTasksOfACalendarProgram)
{
    ok({u"account"_s, u"new"_s, u"A"_s});
    ok({u"group"_s, u"add"_s, u"A"_s, u"Tasks"_s});
    EXPECT_EQ(ok({u"ical"_s, u"import"_s, u"A"_s, u"Tasks"_s, icalFixture(u"desktop_calendar.ics"_s)}),
              "Imported 2 tasks: 2 added, 0 updated.\n");
    // The title column is as wide as its longest title in characters, not bytes: the first title
    // has 80 characters but takes 83 bytes in UTF-8, as Ä and the two ü take two each. Padding by
    // bytes would shift the columns after it.
    EXPECT_EQ(ok({u"items"_s, u"A"_s, u"Tasks"_s}),
              "Group  Id  Title                                                                             Due"
              "               Priority  Done\n"
              "Tasks  1   Äpfel, Birnen und Kürbisse für das Erntedankfest auf dem Markt am Samstag kaufen  2026-07-04 "
              "08:00  High      No\n"
              "Tasks  2   Steuererklärung                                                                   2026-01-15 "
              "17:00  Low       Yes\n");
}

TEST_F(CliTest, ExportedTasksImportAsTheSameItems)
{
    ok({u"account"_s, u"new"_s, u"A"_s});
    ok({u"group"_s, u"add"_s, u"A"_s, u"Work"_s});
    ok({u"group"_s, u"add"_s, u"A"_s, u"Copy"_s});
    // A comma is special in iCalendar text, so the one in this title must leave as "\," and come
    // back plain for the item tables at the end to match.
    ok({u"add"_s,
        u"A"_s,
        u"Work"_s,
        u"--title"_s,
        u"Pay rent, now"_s,
        u"--due"_s,
        u"2030-03-05 14:30"_s,
        u"--priority"_s,
        u"low"_s,
        u"--message"_s,
        u"first\nsecond"_s});
    ok({u"add"_s, u"A"_s, u"Work"_s, u"--title"_s, u"Call Ænne"_s, u"--priority"_s, u"high"_s});
    ok({u"done"_s, u"A"_s, u"Work"_s, u"2"_s});

    const std::string ics = ok({u"ical"_s, u"export"_s, u"A"_s, u"Work"_s});
    EXPECT_NE(ics.find("BEGIN:VCALENDAR\r\n"), std::string::npos);
    EXPECT_NE(ics.find("SUMMARY:Pay rent\\, now\r\n"), std::string::npos);
    EXPECT_EQ(uids(ics), uids(ok({u"ical"_s, u"export"_s, u"A"_s, u"Work"_s}))) << "each item keeps its UID";
    EXPECT_EQ(uids(ics).size(), 2U);

    const QString file = writeFile(u"work.ics"_s, QByteArray::fromStdString(ics));
    ok({u"ical"_s, u"import"_s, u"A"_s, u"Copy"_s, file});
    EXPECT_EQ(uids(ok({u"ical"_s, u"export"_s, u"A"_s, u"Copy"_s})), uids(ics)) << "the file's UIDs are kept";
    const std::string work = ok({u"items"_s, u"A"_s, u"Work"_s});
    std::string copy = ok({u"items"_s, u"A"_s, u"Copy"_s});
    // The tables should differ in the group name alone. Both names have four letters, so the swap
    // leaves the column widths as they are, and the search can resume at the same place because
    // "Work" now stands there. A title containing "Copy" would be changed as well.
    for (std::size_t at = copy.find("Copy"); at != std::string::npos; at = copy.find("Copy", at)) {
        copy.replace(at, 4, "Work");
    }
    EXPECT_EQ(copy, work);
}

TEST_F(CliTest, ImportingTasksTheGroupHoldsUpdatesThem)
{
    ok({u"account"_s, u"new"_s, u"A"_s});
    ok({u"group"_s, u"add"_s, u"A"_s, u"Work"_s});
    ok({u"add"_s, u"A"_s, u"Work"_s, u"--title"_s, u"first"_s});
    ok({u"add"_s, u"A"_s, u"Work"_s, u"--title"_s, u"second"_s});
    std::string ics = ok({u"ical"_s, u"export"_s, u"A"_s, u"Work"_s});
    // 13 is the length of "SUMMARY:first". The comma put in is not escaped, and the whole text
    // still has to arrive as one title.
    ics.replace(ics.find("SUMMARY:first"), 13, "SUMMARY:first, edited elsewhere");
    const QString file = writeFile(u"work.ics"_s, QByteArray::fromStdString(ics));
    EXPECT_EQ(ok({u"ical"_s, u"import"_s, u"A"_s, u"Work"_s, file}), "Imported 2 tasks: 0 added, 2 updated.\n");
    const std::string items = ok({u"items"_s, u"A"_s, u"Work"_s});
    EXPECT_NE(items.find("first, edited elsewhere"), std::string::npos) << items;
    EXPECT_EQ(std::count(items.begin(), items.end(), '\n'), 3) << "a header and the same two items";

    const std::string one = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//x//EN\r\nBEGIN:VTODO\r\nUID:new-1\r\n"
                            "DTSTAMP:20260101T000000Z\r\nSUMMARY:third\r\nEND:VTODO\r\nEND:VCALENDAR\r\n";
    const QString single = writeFile(u"one.ics"_s, QByteArray::fromStdString(one));
    EXPECT_EQ(ok({u"ical"_s, u"import"_s, u"A"_s, u"Work"_s, single}), "Imported 1 task: 1 added, 0 updated.\n");
    // The first import kept new-1 as the item's UID, so the same file now updates that item
    // instead of adding a second one.
    EXPECT_EQ(ok({u"ical"_s, u"import"_s, u"A"_s, u"Work"_s, single}), "Imported 1 task: 0 added, 1 updated.\n");
    EXPECT_EQ(uids(ok({u"ical"_s, u"export"_s, u"A"_s, u"Work"_s})).back(), "UID:new-1");
}

TEST_F(CliTest, IcalRefusalsChangeNothing)
{
    ok({u"account"_s, u"new"_s, u"A"_s});
    const auto before = accountFiles(u"A"_s);
    // The message is a part of what standard error must hold. The rows with an unusable file name
    // "Things To Do", which a new account already holds, so the refusal comes from the file and
    // not from the group.
    const struct
    {
        QStringList args;
        std::string message;
    } cases[] = {
        {{u"ical"_s, u"import"_s, u"A"_s, u"Nowhere"_s, icalFixture(u"phone_tasks.ics"_s)}, "Nowhere"},
        {{u"ical"_s, u"import"_s, u"A"_s, u"Things To Do"_s, writeFile(u"bad.ics"_s, "not a calendar")},
         "not a calendar file"},
        {{u"ical"_s, u"import"_s, u"A"_s, u"Things To Do"_s, dataDir() + u"/missing.ics"_s}, "could not be read"},
        {{u"ical"_s, u"export"_s, u"A"_s, u"Nowhere"_s}, "Nowhere"},
    };
    for (const auto& c : cases) {
        const CliResult result = run(c.args);
        EXPECT_EQ(result.exitCode, 1) << c.args.join(u' ').toStdString();
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
    EXPECT_EQ(accountFiles(u"A"_s), before);
}

} // namespace
} // namespace quorvalen::cli::test

// find: items of every group by text, date range or condition, as a table or as JSON.

#include <ctime>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "CliRunner.h"
#include "core/model/FormatTags.h"
#include "core/model/ToDoGroup.h"

namespace quorvalen::cli::test {
namespace {

using namespace Qt::Literals::StringLiterals;

// A UTC time, as the tool runs with TZ=UTC.
Time utc(int year, int month, int day, int hour, int minute, int second = 0)
{
    std::tm fields{};
    // tm counts years from 1900 and months from 0: May 2024 becomes 124 and 4.
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    // timegm takes the fields as UTC whatever zone is set; mktime would go by the local one.
    return static_cast<Time>(timegm(&fields));
}

// Leaves the id unset and the reminder off; the ids follow from the order of the addItem calls. A
// due time of 0 means none.
model::CToDoItem item(const std::string& title, const std::string& message, Time due, Time created)
{
    model::CToDoItem made;
    made.title = title;
    made.message = message;
    made.reminder.dueTime = due;
    made.created = created;
    return made;
}

// The groups are built in memory and saved straight to the account folder, which lets a test set
// creation times and seconds; found() then asks the tool for them.
class CliFindTest : public CliTest
{
protected:
    // Home: REPORT (1). Work: Report (1), report draft (2, done), Groceries (3, no due time, a
    // reminder), later (4).
    void SetUp() override
    {
        ok({u"account"_s, u"new"_s, u"A"_s});
        // The group a new account starts with holds an item, which would turn up in the results
        // below.
        ok({u"group"_s, u"remove"_s, u"A"_s, u"Things To Do"_s});
        const Time may1 = utc(2024, 5, 1, 12, 0);
        model::CToDoGroup work("Work");
        work.addItem(item("Report", "Send the Report", utc(2024, 5, 10, 0, 0), may1));
        // The last second of 10 May; "later" is due one second after it, so the two sit on either
        // side of the day's end.
        model::CToDoItem draft = item("report draft", "a small report", utc(2024, 5, 10, 23, 59, 59), may1);
        draft.done = true;
        work.addItem(draft);
        model::CToDoItem groceries = item("Groceries", "", 0, may1);
        groceries.reminder.enabled = true;
        work.addItem(groceries);
        work.addItem(item("later", "", utc(2024, 5, 11, 0, 0), may1));
        model::CToDoGroup home("Home");
        home.addItem(item("REPORT", "x", utc(2024, 5, 10, 12, 0, 30), utc(2024, 5, 10, 0, 0)));
        ASSERT_TRUE(work.save(accountFolder(u"A"_s), model::CurrentFormatTag));
        ASSERT_TRUE(home.save(accountFolder(u"A"_s), model::CurrentFormatTag));
    }

    // "group:id" of each item found, in the order printed.
    [[nodiscard]] std::vector<std::string> found(const QStringList& options) const
    {
        const std::string out = ok(QStringList{u"find"_s, u"A"_s} + options + QStringList{u"--json"_s});
        const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(out));
        // An ASSERT would need a function returning void. When this fails, array() gives an empty
        // array and no refs are returned.
        EXPECT_TRUE(document.isArray()) << out;
        std::vector<std::string> refs;
        for (const QJsonValue& value : document.array()) {
            const QJsonObject object = value.toObject();
            refs.push_back(object[u"group"_s].toString().toStdString() + ":"
                           + std::to_string(object[u"id"_s].toInteger()));
        }
        return refs;
    }
};

TEST_F(CliFindTest, EachConditionFindsWhatTheDesktopFinds)
{
    using Refs = std::vector<std::string>;
    // The lists are compared in order. --message heeds case ("Report" does not find "a small
    // report"), --title ignores it but wants the whole title ("report draft" is not found), and
    // --text finds a part in any case. --due-to alone leaves out Groceries: its due time 0 means
    // none, not a very early one. REPORT at 12:00:30 is within an end of 12:00 and before a start
    // of 12:01.
    const std::vector<std::pair<QStringList, Refs>> cases{
        {{u"--message"_s, u"Report"_s}, {"Work:1"}},
        {{u"--title"_s, u"report"_s}, {"Home:1", "Work:1"}},
        {{u"--text"_s, u"report"_s}, {"Home:1", "Work:2", "Work:1"}},
        {{u"--due-from"_s, u"2024-05-10"_s, u"--due-to"_s, u"2024-05-10"_s}, {"Home:1", "Work:1", "Work:2"}},
        // A minute named as the end includes all of it.
        {{u"--due-to"_s, u"2024-05-10 12:00"_s}, {"Home:1", "Work:1"}},
        {{u"--due-from"_s, u"2024-05-10 12:01"_s}, {"Work:2", "Work:4"}},
        {{u"--created-from"_s, u"2024-05-10"_s}, {"Home:1"}},
        {{u"--done"_s}, {"Work:2"}},
        {{u"--not-done"_s}, {"Home:1", "Work:1", "Work:3", "Work:4"}},
        {{u"--no-due"_s}, {"Work:3"}},
        {{u"--reminder"_s}, {"Work:3"}},
        {{u"--text"_s, u"absent"_s}, {}},
    };
    for (const auto& [options, expected] : cases) {
        SCOPED_TRACE(options.join(u' ').toStdString());
        EXPECT_EQ(found(options), expected);
    }
}

TEST_F(CliFindTest, PrintsTheItemTableOrTheExportsItemsWithTheirGroup)
{
    EXPECT_EQ(ok({u"find"_s, u"A"_s, u"--title"_s, u"report"_s}),
              "Group  Id  Title   Due               Priority  Done\n"
              "Home   1   REPORT  2024-05-10 12:00  None      No\n"
              "Work   1   Report  2024-05-10 00:00  None      No\n");
    const std::string out = ok({u"find"_s, u"A"_s, u"--no-due"_s, u"--json"_s});
    const QJsonObject groceries = QJsonDocument::fromJson(QByteArray::fromStdString(out)).array().at(0).toObject();
    EXPECT_EQ(groceries[u"group"_s].toString(), u"Work"_s);
    EXPECT_EQ(groceries[u"title"_s].toString(), u"Groceries"_s);
    EXPECT_TRUE(groceries[u"reminder"_s].toObject()[u"enabled"_s].toBool());
    EXPECT_EQ(ok({u"find"_s, u"A"_s, u"--done"_s}),
              "Group  Id  Title         Due               Priority  Done\n"
              "Work   2   report draft  2024-05-10 23:59  None      Yes\n");
}

// In Santiago 5 September 2027 begins at 01:00 (midnight is skipped) and 3 April 2027 ends at the
// second 23:59:59, an hour after the first.
TEST_F(CliFindTest, AWholeDayBoundHoldsDaysWithoutAMidnightOrWithTwoLastHours)
{
    model::CToDoGroup chile("Chile");
    chile.addItem(item("first hour", "", 1820117400, 0));    // 2027-09-05 01:10 -03
    chile.addItem(item("repeated hour", "", 1806810000, 0)); // 2027-04-03 23:40 -04
    ASSERT_TRUE(chile.save(accountFolder(u"A"_s), model::CurrentFormatTag));
    // The stored times are seconds since 1970, so changing the zone moves the days around them and
    // not the items.
    setTimeZone(u"America/Santiago"_s);
    // The day starts at 01:00 and the item is due at 01:10, so the start bound has to work without
    // a midnight.
    EXPECT_EQ(found({u"--due-from"_s, u"2027-09-05"_s}), std::vector<std::string>{"Chile:1"});
    // The item lies 40 minutes after the first 23:59:59 of that day, so an end bound set there
    // would miss it.
    EXPECT_EQ(found({u"--due-from"_s, u"2027-04-03"_s, u"--due-to"_s, u"2027-04-03"_s}),
              std::vector<std::string>{"Chile:2"});
}

TEST_F(CliFindTest, SearchFindsEveryWordAnywhereInAnyCase)
{
    // The words come in another order and case than in the message "Send the Report"; "report
    // draft" has the first word but not the second.
    const std::string out = ok({u"search"_s, u"A"_s, u"report SEND"_s, u"--json"_s});
    const QJsonArray found = QJsonDocument::fromJson(QByteArray::fromStdString(out)).array();
    ASSERT_EQ(found.size(), 1) << out;
    EXPECT_EQ(found.at(0)[u"title"_s].toString(), u"Report"_s);
    EXPECT_EQ(ok({u"search"_s, u"A"_s, u"draft"_s}),
              "Group  Id  Title         Due               Priority  Done\n"
              "Work   2   report draft  2024-05-10 23:59  None      Yes\n");
    EXPECT_EQ(ok({u"search"_s, u"A"_s, u"nothing like it"_s}), "No items found.\n");
    // With --json an empty result is still a valid array, so a program reading it needs no special
    // case.
    EXPECT_EQ(ok({u"search"_s, u"A"_s, u"nothing like it"_s, u"--json"_s}), "[]\n");
    EXPECT_EQ(run({u"search"_s, u"A"_s}).exitCode, 2);
}

TEST_F(CliFindTest, NeedsExactlyOneConditionAndRealDates)
{
    // Wrong in turn: no condition, two conditions, a title with a date bound, a day that does not
    // exist, a date in another form, and --json on a command that does not take it. A start and an
    // end for the same date count as one condition, as the cases further up show.
    for (const QStringList& args :
         {QStringList{u"find"_s, u"A"_s},
          QStringList{u"find"_s, u"A"_s, u"--done"_s, u"--no-due"_s},
          QStringList{u"find"_s, u"A"_s, u"--title"_s, u"x"_s, u"--due-to"_s, u"2024-05-10"_s},
          QStringList{u"find"_s, u"A"_s, u"--due-from"_s, u"2024-02-30"_s},
          QStringList{u"find"_s, u"A"_s, u"--created-to"_s, u"10 May"_s},
          QStringList{u"items"_s, u"A"_s, u"--json"_s}}) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        EXPECT_EQ(run(args).exitCode, 2);
    }
    // An unknown account gives 1, because the command line itself is right.
    EXPECT_EQ(run({u"find"_s, u"Nobody"_s, u"--done"_s}).exitCode, 1);
}

} // namespace
} // namespace quorvalen::cli::test

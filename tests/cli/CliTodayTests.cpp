// today: what is not done and due by the end of today, as the item table or as JSON.

#include <ctime>

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "CliRunner.h"
#include "core/model/FormatTags.h"
#include "core/model/ToDoGroup.h"
#include "platform/FileAccountLock.h"

namespace quorvalen::cli::test {
namespace {

using namespace Qt::Literals::StringLiterals;

constexpr Time Day = 86400;

model::CToDoItem dueItem(const std::string& title, Time due, bool done = false)
{
    model::CToDoItem item;
    item.title = title;
    item.reminder.dueTime = due;
    item.done = done;
    return item;
}

class CliTodayTest : public CliTest
{
protected:
    void SetUp() override
    {
        // Imported empty: a new account's first item is due at once.
        ok({u"import"_s, u"A"_s, writeFile(u"empty.json"_s, R"({"groups": []})")});
        startDay = QDateTime::currentSecsSinceEpoch() / Day * Day;
        const Time lastSecond = startDay + Day - 1;
        model::CToDoGroup work("Work");
        work.addItem(dueItem("Overdue", startDay - 3 * Day + 600));
        work.addItem(dueItem("Overdue, done", startDay - Day, true));
        work.addItem(dueItem("Tomorrow", lastSecond + 1));
        work.addItem(dueItem("Undated", 0));
        // Windows-1252 (curly quotes, é) and a tab: one character each, so the widest title still
        // sets the column.
        work.addItem(dueItem("\x93"
                             "Caf\xE9\x94\tbar and more",
                             lastSecond));
        model::CToDoGroup home("Home");
        home.addItem(dueItem("Last second", lastSecond));
        ASSERT_TRUE(work.save(accountFolder(u"A"_s), model::CurrentFormatTag));
        ASSERT_TRUE(home.save(accountFolder(u"A"_s), model::CurrentFormatTag));
    }

    // Whether the day ended while the test ran, which moves the end of today.
    [[nodiscard]] bool dayChanged() const { return QDateTime::currentSecsSinceEpoch() / Day * Day != startDay; }

    Time startDay = 0;
};

TEST_F(CliTodayTest, ListsWhatIsNotDoneAndDueByTheEndOfToday)
{
    const std::map<QString, QByteArray> files = accountFiles(u"A"_s);
    // The desktop program holding the account does not keep today from reading it.
    platform::FileAccountLock desktop;
    ASSERT_TRUE(desktop.acquire(accountFolder(u"A"_s)));
    const CliResult result = run({u"today"_s, u"A"_s});
    if (dayChanged()) {
        GTEST_SKIP() << "the day ended during the test";
    }
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const std::string last = shown(startDay + Day - 1);
    const std::string overdue = shown(startDay - 3 * Day + 600);
    std::string expected;
    for (const std::string& line : {std::string("Group  Id  Title                Due               Priority  Done"),
                                    "Home   1   Last second          " + last + "  None      No",
                                    "Work   1   Overdue              " + overdue + "  None      No",
                                    "Work   5   “Café” bar and more  " + last + "  None      No"}) {
        expected += line + '\n';
    }
    EXPECT_EQ(result.out, expected);
    EXPECT_NE(result.err.find("open in another Quorvalen program"), std::string::npos);
    EXPECT_EQ(accountFiles(u"A"_s), files);
}

TEST_F(CliTodayTest, JsonGivesTheExportedItemsWithTheirGroup)
{
    const std::string out = ok({u"today"_s, u"A"_s, u"--json"_s});
    if (dayChanged()) {
        GTEST_SKIP() << "the day ended during the test";
    }
    QJsonParseError error{};
    const QJsonDocument json = QJsonDocument::fromJson(QByteArray::fromStdString(out), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << out;
    const QJsonArray items = json.array();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0][u"group"_s].toString(), u"Home"_s);
    EXPECT_EQ(items[0][u"title"_s].toString(), u"Last second"_s);
    EXPECT_EQ(items[0][u"reminder"_s][u"dueTime"_s].toInteger(), startDay + Day - 1);
    EXPECT_EQ(items[2][u"group"_s].toString(), u"Work"_s);
    // The exact bytes travel beside the readable text, as in an export.
    EXPECT_EQ(QByteArray::fromBase64(items[2][u"titleBytes"_s].toString().toLatin1()),
              "\x93"
              "Caf\xE9\x94\tbar and more");
}

TEST_F(CliTest, TodayWithNothingDueSaysSoAndRefusesWhatItCannotDo)
{
    ok({u"import"_s, u"A"_s, writeFile(u"empty.json"_s, R"({"groups": []})")});
    EXPECT_EQ(ok({u"today"_s, u"A"_s}),
              "According to your to-do list you have nothing that needs to be done by today.\n");
    // A script reading JSON gets an empty list rather than the sentence.
    EXPECT_EQ(ok({u"today"_s, u"A"_s, u"--json"_s}), "[]\n");

    const struct
    {
        QStringList args;
        int exitCode;
    } refused[] = {
        {{u"today"_s, u"Nope"_s}, 1},
        {{u"today"_s}, 2},
        {{u"today"_s, u"A"_s, u"B"_s}, 2},
        {{u"today"_s, u"A"_s, u"--until"_s, u"2030-01-01 00:00"_s}, 2},
        {{u"items"_s, u"A"_s, u"--json"_s}, 2},
    };
    for (const auto& [args, exitCode] : refused) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        const CliResult result = run(args);
        EXPECT_EQ(result.exitCode, exitCode);
        EXPECT_EQ(result.out, "");
    }
}

} // namespace
} // namespace quorvalen::cli::test

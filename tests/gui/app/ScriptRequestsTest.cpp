// Command lines handed to the program over its single-instance socket: the real command line
// against the application in this process, so that what the window shows can be checked; and
// requests that are damaged or too large.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QLocalSocket>
#include <QProcess>
#include <QTest>

#include "AppFixture.h"
#include "cli/ScriptRequest.h"
#include "gui/app/SingleInstance.h"
#include "gui/app/UndoCommands.h"
#include "gui/common/CommandActions.h"
#include "gui/common/CommandIds.h"
#include "gui/views/GroupView.h"
#include "gui/views/ItemListCtrl.h"
#include "support/ItemBuilder.h"

namespace quorvalen::gui::test {
namespace {

using namespace Qt::Literals::StringLiterals;
using quorvalen::test::ItemBuilder;

// An upper bound only: the waits end as soon as their condition holds, so the full time passes
// only when something is stuck.
constexpr int WaitMs = 20'000;

// The whole literal, zero bytes included.
template <std::size_t N>
QByteArray withNuls(const char (&text)[N])
{
    // N counts the closing zero of the literal, hence N - 1: "a\0b" has an N of 4 and gives 3
    // bytes. Without a length, the array would end at the first zero byte.
    return {text, static_cast<qsizetype>(N - 1)};
}

struct CliRun
{
    int exitCode = -1;
    std::string out;
    std::string err;
};

class ScriptRequestsTest : public AppFixture
{
protected:
    void startHome()
    {
        makeAccount("Home", {{"Work", {ItemBuilder().title("One").build(), ItemBuilder().title("Two").build()}}});
        startWith("Home");
        // The name must be claimed before a command line runs, so that the command line finds this
        // application listening. Connecting the signal then hands each script to the application
        // under test.
        m_instance = std::make_unique<SingleInstance>(serverName());
        ASSERT_EQ(m_instance->claim(SingleInstance::Request::Show), SingleInstance::Claim::Claimed);
        QObject::connect(m_instance.get(), &SingleInstance::scriptConnected, app.get(), &CToDoApp::takeScript);
        tree().selectGroup("Work");
    }
    // The name is derived from the data folder, and cli() passes the same folder to the child
    // process, so both sides arrive at the same socket.
    [[nodiscard]] QString serverName() const
    {
        return SingleInstance::serverName(QString::fromStdString(dataDir.path().string()));
    }
    // The real command line, while this process's event loop answers it.
    CliRun cli(const QStringList& args, const QByteArray& input = {})
    {
        QProcess process;
        process.start(QStringLiteral(QUORVALEN_CLI_PATH),
                      QStringList{u"--data-dir"_s, QString::fromStdString(dataDir.path().string())} + args);
        process.write(input);
        // Closing the channel marks the end of the input; a command that reads from "-" would
        // otherwise go on waiting.
        process.closeWriteChannel();
        // Keeps the event loop turning while the child runs. A blocking wait would stop this
        // process from answering the very request the child is waiting on.
        const bool finished = QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, WaitMs);
        EXPECT_TRUE(finished) << args.join(u' ').toStdString();
        return {process.exitCode(),
                process.readAllStandardOutput().toStdString(),
                process.readAllStandardError().toStdString()};
    }
    // Sorted here, so the comparisons do not depend on the order in which the list shows its rows.
    [[nodiscard]] std::vector<std::string> listTitles() const
    {
        std::vector<std::string> titles;
        for (int row = 0; row < list().model()->rowCount(); ++row) {
            titles.push_back(list().model()->index(row, 0).data().toString().toStdString());
        }
        std::sort(titles.begin(), titles.end());
        return titles;
    }

    std::unique_ptr<SingleInstance> m_instance;
};

TEST_F(ScriptRequestsTest, ChangesShowAtOnceAndAreUndoneInTheWindow)
{
    startHome();
    const CliRun added = cli({u"add"_s, u"Home"_s, u"Work"_s, u"--title"_s, u"From a script"_s});
    ASSERT_EQ(added.exitCode, 0) << added.err;
    // The command prints the new item's id: the two items made at the start come before it.
    EXPECT_EQ(added.out, "3\n");
    EXPECT_EQ(listTitles(), (std::vector<std::string>{"From a script", "One", "Two"}));
    EXPECT_FALSE(app->account().group("Work")->isChanged()); // saved before the answer
    EXPECT_EQ(command(cmd::Undo).text(), u"&Undo Add Item\tCtrl+Z"_s);

    // Two items in one import raise the list from 3 to 5, and a single Undo takes both away again.
    const QByteArray json = R"({"groups": [{"name": "Work", "items": [{"title": "a"}, {"title": "b"}]}]})";
    ASSERT_EQ(cli({u"import"_s, u"Home"_s, u"-"_s}, json).exitCode, 0);
    EXPECT_EQ(listTitles().size(), 5U);
    EXPECT_EQ(command(cmd::Undo).text(), u"&Undo Import Items\tCtrl+Z"_s);
    app->actions().trigger(cmd::Undo);
    EXPECT_EQ(listTitles(), (std::vector<std::string>{"From a script", "One", "Two"}));

    // A refused request changes nothing and leaves the history as it was.
    const CliRun refused = cli({u"delete"_s, u"Home"_s, u"Work"_s, u"9"_s});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err, "Group \"Work\" has no item with id 9.\n");
    EXPECT_EQ(command(cmd::Undo).text(), u"&Undo Add Item\tCtrl+Z"_s);

    // Questions the account asks are answered as the command line answers them, not in a dialog.
    const CliRun renamed = cli({u"group"_s, u"add"_s, u"Home"_s, u"work"_s});
    EXPECT_EQ(renamed.exitCode, 1);
    EXPECT_NE(renamed.err.find("hasn't already been used"), std::string::npos);
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(ScriptRequestsTest, ReadingCommandsSeeWhatIsNotSavedYet)
{
    startHome();
    // Changed in memory only, so the command can find the new title only if the running program
    // answers it instead of the files.
    app->account().setTitle("Work", 1, "Renamed, not saved");
    const CliRun items = cli({u"items"_s, u"Home"_s, u"Work"_s});
    ASSERT_EQ(items.exitCode, 0) << items.err;
    EXPECT_NE(items.out.find("Renamed, not saved"), std::string::npos);
    EXPECT_EQ(items.err, "");
    EXPECT_TRUE(app->account().group("Work")->isChanged()); // reading saves nothing
}

TEST_F(ScriptRequestsTest, DamagedOrOversizedRequestsAreDroppedUnanswered)
{
    startHome();
    struct Case
    {
        const char* name;
        QByteArray bytes;
    };
    // Each header announces the payload's size. In the second case the four bytes, low byte first,
    // give a count of 2147483647 with nothing behind it. The third announces 10 bytes: a count of
    // 1, a length of 64 and just two characters. Its literal is split before "ab" because those
    // letters would otherwise be read as more hex digits of the escape. The last sends six bytes
    // where two were announced.
    const std::vector<Case> cases = {
        {"beyond the size bound", "script 999999999999\n"},
        {"a count beyond the payload", "script 4\n\xff\xff\xff\x7f"},
        {"an argument cut short",
         withNuls("script 10\n\x01\x00\x00\x00\x40\x00\x00\x00"
                  "ab")},
        {"more than announced", "script 2\nabcdef"},
    };
    for (const Case& hostile : cases) {
        SCOPED_TRACE(hostile.name);
        QLocalSocket socket;
        socket.connectToServer(serverName());
        ASSERT_TRUE(socket.waitForConnected(WaitMs));
        socket.write(hostile.bytes);
        // The program has to close the connection itself; the test never does. Whatever had been
        // sent before that would still be readable below.
        ASSERT_TRUE(QTest::qWaitFor([&] { return socket.state() == QLocalSocket::UnconnectedState; }, WaitMs));
        EXPECT_EQ(socket.readAll(), QByteArray());
    }
    // Still answering.
    EXPECT_EQ(cli({u"groups"_s, u"Home"_s}).out, "Work\n");
}

TEST(ScriptRequestBytesTest, RequestsAndAnswersSurviveTheirEncoding)
{
    // The explicit length keeps the zero byte inside the argument, which shows that arguments are
    // not cut at it.
    const cli::ScriptRequest request{{"quorvalen-cli", "--title", std::string("a\0b", 3), "--", "add"}, "/w", "in\n"};
    const QByteArray bytes = cli::encodeScriptRequest(request);
    // The header ends with its newline, hence the + 1; everything after it is payload and must
    // match the announced size.
    const qsizetype header = bytes.indexOf('\n') + 1;
    ASSERT_EQ(cli::scriptPayloadSize(bytes.first(header)), bytes.size() - header);
    const std::optional<cli::ScriptRequest> decoded = cli::decodeScriptPayload(bytes.sliced(header));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->arguments, request.arguments);
    EXPECT_EQ(decoded->workingFolder, "/w");
    EXPECT_EQ(decoded->input, "in\n");

    // The newline inside the error text must not be mistaken for the end of the header.
    const cli::ScriptAnswer answer{false, 1, "out", std::string("e\nrr", 4)};
    const QByteArray answerBytes = cli::encodeScriptAnswer(answer);
    cli::ScriptAnswerReader reader;
    // Feeds one byte at a time, as a slow socket might, and stops before the last: with 10 bytes
    // the loop adds 9. No shorter part may count as complete or damaged, and only the final byte
    // completes the answer.
    for (qsizetype at = 0; at + 1 < answerBytes.size(); ++at) {
        ASSERT_EQ(reader.add(answerBytes.sliced(at, 1)), cli::ScriptAnswerReader::State::Incomplete);
    }
    ASSERT_EQ(reader.add(answerBytes.last(1)), cli::ScriptAnswerReader::State::Complete);
    EXPECT_EQ(reader.answer().exitCode, 1);
    EXPECT_EQ(reader.answer().out, "out");
    EXPECT_EQ(reader.answer().err, answer.err);
    // In turn: a number too few, an exit code above 255, a wrong first word, and bytes left over
    // after sizes of 0. Each gets a new reader, so no state carries over from the one before.
    for (const QByteArray& damaged : {"exit 1 2\n"_ba, "exit 300 0 0\n"_ba, "hello\n"_ba, "exit 0 0 0\nextra"_ba}) {
        cli::ScriptAnswerReader another;
        EXPECT_EQ(another.add(damaged), cli::ScriptAnswerReader::State::Damaged) << damaged.toStdString();
    }
}

} // namespace
} // namespace quorvalen::gui::test

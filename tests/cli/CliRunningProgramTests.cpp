// The command line while the desktop program has the account open: each command gives the same
// output and exit code as it does alone, and the program ending in the middle of a request.

#include <csignal>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QProcess>
#include <QThread>

#include "CliRunner.h"
#include "core/settings/AppSettings.h"
#include "platform/InstanceSocket.h"
#include "platform/QSettingsBackend.h"

namespace quorvalen::cli::test {
namespace {

using namespace Qt::Literals::StringLiterals;

constexpr int StartTimeoutMs = 20'000;

// The input stays empty except for a command that reads its file from "-".
struct CommandCase
{
    QStringList args;
    QByteArray input = {};
};

// Puts the desktop program next to the command line on one data folder. A test calls makeHome
// first, while no program runs, then startProgram; commands given to run or ok after that meet a
// program that has the account open.
class CliRunningProgramTest : public CliTest
{
protected:
    // The settings have to be in place before the program starts, as it reads the same
    // configuration folder through XDG_CONFIG_HOME.
    CliRunningProgramTest()
    {
        QDir().mkpath(configDir() + u"/Kestrin"_s);
        platform::QSettingsBackend backend(settingsFile());
        settings::CAppSettings settings(backend);
        settings.set<settings::Setting::NoNetwork>(true); // other tests may hold the item port
        settings.set<settings::Setting::TipStartUp>(0);
    }
    // Runs before the base class removes its temporary folder, so the program is gone before its
    // files are.
    ~CliRunningProgramTest() override { stopProgram(); }

    // A fresh "Home" account: Work holds "One" (id 1) and "Two" (id 2, reminder on).
    void makeHome()
    {
        // Starting from no account makes the ids begin at 1 again, however often this is called in
        // a test.
        QDir(dataDir() + u"/Home"_s).removeRecursively();
        ok({u"import"_s, u"Home"_s, json()});
    }
    QString json() const
    {
        return writeFile(u"home.json"_s, R"({"groups": [{"name": "Work", "items": [
            {"title": "One", "created": 1600000000},
            {"title": "Two", "created": 1600000000, "reminder": {"enabled": true, "dueTime": 1600040000}}]}]})");
    }
    void startProgram()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        environment.insert(u"XDG_CONFIG_HOME"_s, configDir());
        // The same zone as run gives the tool, so a due time means the same moment in both
        // processes.
        environment.insert(u"TZ"_s, u"UTC"_s);
        m_program.setProcessEnvironment(environment);
        m_program.start(QStringLiteral(QUORVALEN_BINARY),
                        {u"--data-dir"_s, dataDir(), QString::fromStdString(accountFolder(u"Home"_s))});
        ASSERT_TRUE(m_program.waitForStarted(StartTimeoutMs));
        // Listening: requests wait on the socket until the program has opened the account.
        QElapsedTimer waited;
        waited.start();
        while (!listening()) {
            ASSERT_LT(waited.elapsed(), StartTimeoutMs);
            // Reports a program that ended during its start at once, with its error output,
            // instead of waiting out the timeout.
            ASSERT_EQ(m_program.state(), QProcess::Running) << m_program.readAllStandardError().toStdString();
            QThread::msleep(50); // polling a process that comes up in its own time
        }
    }
    // Only tries to connect and sends nothing; the socket closes on return. The server name is
    // derived from the data folder, which is how a command with the same --data-dir finds this
    // program.
    [[nodiscard]] bool listening() const
    {
        QLocalSocket socket;
        socket.connectToServer(platform::instanceServerName(dataDir()));
        return socket.waitForConnected(1000);
    }
    void stopProgram()
    {
        // A process halted by SIGSTOP does not act on the SIGTERM from terminate until it
        // continues, so SIGCONT goes first. The state check makes a second call harmless, as when
        // a test has stopped the program and the destructor calls this again.
        if (m_program.state() != QProcess::NotRunning) {
            ::kill(static_cast<pid_t>(m_program.processId()), SIGCONT);
            m_program.terminate();
            if (!m_program.waitForFinished(10'000)) {
                m_program.kill();
                m_program.waitForFinished(5000);
            }
        }
    }
    QProcess m_program;
};

// Runs one list of commands twice from the same starting account, first with no program running
// and then with one, and compares the results pair by pair.
TEST_F(CliRunningProgramTest, EveryCommandAnswersAsItDoesAlone)
{
    const QString ics = writeFile(u"tasks.ics"_s,
                                  "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//t//EN\r\nBEGIN:VTODO\r\nUID:a\r\n"
                                  "SUMMARY:From a calendar\r\nPRIORITY:1\r\nEND:VTODO\r\nEND:VCALENDAR\r\n");
    // The first group is valid and the second is not, so the refusal must also leave "Good" out of
    // the account.
    const QString damaged = writeFile(u"damaged.json"_s, R"({"groups": [{"name": "Good", "items": [{"title": "x"}]},
        {"name": "Bad", "items": [{"done": "yes"}]}]})");
    const QByteArray piped = R"({"groups": [{"name": "Piped", "items": [{"title": "p", "created": 1600000000}]}]})";
    // The order matters, because each command works on what the earlier ones left: "Errands" is
    // added, added again in other letters, renamed to "Shopping" and removed, and the second
    // remove finds it gone. A command added here changes the state for those after it, in both
    // passes alike.
    const std::vector<CommandCase> cases = {
        {{u"add"_s,
          u"Home"_s,
          u"Work"_s,
          u"--title"_s,
          u"Pay rent"_s,
          u"--due"_s,
          u"2027-01-05 09:00"_s,
          u"--priority"_s,
          u"high"_s}},
        {{u"add"_s, u"Home"_s, u"Nope"_s, u"--title"_s, u"x"_s}},
        {{u"add"_s, u"Home"_s, u"Work"_s}},
        {{u"add"_s, u"Home"_s, u"Work"_s, u"--title"_s, u"-dash first"_s}},
        {{u"done"_s, u"Home"_s, u"Work"_s, u"1"_s}},
        {{u"done"_s, u"Home"_s, u"Work"_s, u"2"_s, u"--remove-reminder"_s}},
        {{u"done"_s, u"Home"_s, u"Work"_s, u"99"_s}},
        {{u"undone"_s, u"Home"_s, u"work"_s, u"1"_s}},
        {{u"delete"_s, u"Home"_s, u"Work"_s, u"x"_s}},
        {{u"group"_s, u"add"_s, u"Home"_s, u"Errands"_s}},
        {{u"group"_s, u"add"_s, u"Home"_s, u"errands"_s}},
        {{u"group"_s, u"add"_s, u"Home"_s, u"a/b"_s}},
        {{u"group"_s, u"rename"_s, u"Home"_s, u"Errands"_s, u"Shopping"_s}},
        {{u"group"_s, u"remove"_s, u"Home"_s, u"Shopping"_s}},
        {{u"group"_s, u"remove"_s, u"Home"_s, u"Shopping"_s}},
        {{u"import"_s, u"Home"_s, json()}},
        {{u"import"_s, u"Home"_s, u"-"_s}, piped},
        {{u"import"_s, u"Home"_s, damaged}},
        {{u"import"_s, u"Home"_s, u"no-such-file.json"_s}},
        {{u"ical"_s, u"import"_s, u"Home"_s, u"Work"_s, ics}},
        {{u"delete"_s, u"Home"_s, u"Work"_s, u"2"_s}},
        {{u"items"_s, u"Home"_s}},
        {{u"items"_s, u"Home"_s, u"Nope"_s}},
        {{u"groups"_s, u"Home"_s}},
        {{u"find"_s, u"Home"_s, u"--text"_s, u"rent"_s}},
        {{u"search"_s, u"Home"_s, u"pay RENT"_s}},
        {{u"today"_s, u"Home"_s}},
        {{u"items"_s, u"Other"_s}},
    };
    std::vector<CliResult> alone;
    makeHome();
    for (const CommandCase& command : cases) {
        alone.push_back(run(command.args, command.input));
    }
    // Both passes need the same content and ids, and the account must be replaced before the
    // program opens it.
    makeHome();
    startProgram();
    for (std::size_t index = 0; index < cases.size(); ++index) {
        SCOPED_TRACE(cases[index].args.join(u' ').toStdString());
        const CliResult handed = run(cases[index].args, cases[index].input);
        EXPECT_EQ(handed.exitCode, alone[index].exitCode);
        EXPECT_EQ(handed.out, alone[index].out);
        EXPECT_EQ(handed.err, alone[index].err);
    }
    // What the program saved is what the commands alone left.
    const std::string live = ok({u"items"_s, u"Home"_s});
    stopProgram();
    EXPECT_EQ(ok({u"items"_s, u"Home"_s}), live);
}

TEST_F(CliRunningProgramTest, AProgramThatEndsBeforeItAnswersIsAFailureAndChangesNothing)
{
    makeHome();
    const std::string before = ok({u"items"_s, u"Home"_s});
    startProgram();
    ::kill(static_cast<pid_t>(m_program.processId()), SIGSTOP); // it takes the request but never answers
    // Started by hand because run sends the input, closes it and waits in one go, while here the
    // program has to end between two parts of the input.
    QProcess cli;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"XDG_CONFIG_HOME"_s, configDir());
    cli.setProcessEnvironment(environment);
    cli.start(QStringLiteral(QUORVALEN_CLI_PATH), {u"--data-dir"_s, dataDir(), u"import"_s, u"Home"_s, u"-"_s});
    ASSERT_TRUE(cli.waitForStarted(StartTimeoutMs));
    // The command line connects before it reads its input: once it has read more than a pipe
    // holds, it is connected to the stopped program.
    const QByteArray padding(4 * 1024 * 1024, ' ');
    cli.write(R"({"groups": [{"name": "Lost", "items": [{"title": "lost"}]}]})" + padding);
    QElapsedTimer waited;
    waited.start();
    // Waits until at most 4194304 - 524288 = 3670016 bytes are unsent. More than 512 KiB has then
    // gone into the pipe, far beyond the 64 KiB a Linux pipe normally holds, so the command must
    // have begun to read.
    while (cli.bytesToWrite() > padding.size() - 512 * 1024) {
        ASSERT_LT(waited.elapsed(), StartTimeoutMs);
        cli.waitForBytesWritten(100);
    }
    // SIGKILL ends even a stopped process. Waiting for the end here makes sure the program is gone
    // before the command gets the rest of its input.
    m_program.kill();
    ASSERT_TRUE(m_program.waitForFinished(10'000));
    // One wait may write only a part, so this repeats until all is sent; closing the channel then
    // marks the end of the input.
    while (cli.bytesToWrite() > 0) {
        ASSERT_TRUE(cli.waitForBytesWritten(StartTimeoutMs));
    }
    cli.closeWriteChannel();
    ASSERT_TRUE(cli.waitForFinished(StartTimeoutMs));
    EXPECT_EQ(cli.exitCode(), 1);
    EXPECT_NE(cli.readAllStandardError().indexOf("ended before it answered"), -1);
    // No program runs any more, so this reads the saved account. It shows that the command did not
    // carry out the import by itself after losing the program.
    EXPECT_EQ(ok({u"items"_s, u"Home"_s}), before);
}

} // namespace
} // namespace quorvalen::cli::test

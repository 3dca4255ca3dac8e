// The command line, and one program per data folder: two real processes of the program.

#include "gui/app/SingleInstance.h"

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <optional>

#include <gtest/gtest.h>
#include <sys/types.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include "core/model/FormatTags.h"
#include "core/model/ToDoGroup.h"
#include "core/settings/AppSettings.h"
#include "gui/app/StartOptions.h"
#include "platform/QSettingsBackend.h"
#include "support/AccountFixture.h"
#include "support/ItemBuilder.h"

namespace quorvalen::gui::test {
namespace {

using namespace Qt::Literals::StringLiterals;

// Checks how a command line becomes start options, and how two real processes over one data folder
// deal with each other. The process tests lay out accounts and settings on disk, start the program
// headless and wait until it answers on the data folder's socket. A second start then hands over
// its request and ends, and the outcome is read from exit codes, the group file and the settings
// file. Test and processes share nothing but these files, the socket and signals, so the order of
// waiting matters: a file read too early still shows the old state.
TEST(CommandLineTest, ReadsStickyPathAndDataFolder)
{
    // An empty path or dataDir stands for an option that was not given.
    struct Case
    {
        QStringList arguments;
        bool sticky;
        QString path;
        QString dataDir;
    };
    const QString here = QDir::currentPath();
    // "sticky" counts in upper or lower case and with a leading dash or slash. A path loses its
    // trailing slash and is made absolute: started in /tmp, "Home" becomes "/tmp/Home".
    const Case cases[] = {
        {{}, false, {}, {}},
        {{u"sticky"_s}, true, {}, {}},
        {{u"STICKY"_s}, true, {}, {}},
        {{u"-sticky"_s}, true, {}, {}},
        {{u"/Sticky"_s}, true, {}, {}},
        {{u"--data-dir"_s, u"/d"_s, u"sticky"_s, u"/acc/Home/"_s}, true, u"/acc/Home"_s, u"/d"_s},
        {{u"Home"_s}, false, here + u"/Home"_s, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const CommandLine parsed = parseCommandLine(QStringList{u"quorvalen"_s} + c.arguments);
        // The lines below dereference the options, so the test has to stop here if there are none.
        ASSERT_TRUE(parsed.options);
        EXPECT_EQ(parsed.options->sticky, c.sticky);
        EXPECT_EQ(parsed.options->accountPath, c.path);
        EXPECT_EQ(parsed.options->dataDir, c.dataDir);
    }
    // Missing options tell the caller to end with exitCode instead of starting; here that is a
    // success with text to print.
    for (const QStringList& ending : {QStringList{u"--help"_s}, QStringList{u"--version"_s}}) {
        const CommandLine parsed = parseCommandLine(QStringList{u"quorvalen"_s} + ending);
        EXPECT_FALSE(parsed.options);
        EXPECT_EQ(parsed.exitCode, 0);
        EXPECT_FALSE(parsed.output.empty());
    }
    // An unknown option and a second path are both usage errors, told apart from a plain success
    // by exit code 2.
    for (const QStringList& wrong : {QStringList{u"--nonsense"_s}, QStringList{u"a"_s, u"b"_s}}) {
        const CommandLine parsed = parseCommandLine(QStringList{u"quorvalen"_s} + wrong);
        EXPECT_FALSE(parsed.options);
        EXPECT_EQ(parsed.exitCode, 2);
    }
}

// Two programs over one data folder, each in its own process, headless.
class TwoProcessesTest : public quorvalen::test::AccountFixture
{
protected:
    // The XDG variables send the programs' settings and data into a temporary folder, so a run
    // neither reads nor changes those of the user. The settings must be in the file before the
    // first start, as the programs get them from there.
    TwoProcessesTest()
    {
        std::filesystem::create_directories(m_home.path() / "config" / "Kestrin");
        m_environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        m_environment.insert(u"XDG_CONFIG_HOME"_s, path("config"));
        m_environment.insert(u"XDG_DATA_HOME"_s, path("data"));
        programSettings().set<settings::Setting::AutoSaveInterval>(
            100); // the first program's work reaches the disk quickly
        // Other tests may hold the item port: no message box about it here.
        programSettings().set<settings::Setting::NoNetwork>(true);
    }
    // A failed ASSERT can leave a test with its programs still running. They are ended here, in
    // the destructor's body, because the temporary folders they use go away right after it.
    ~TwoProcessesTest() override
    {
        for (QProcess* process : {&first, &second}) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished(5000);
            }
        }
    }

    [[nodiscard]] QString path(const std::string& relative) const
    {
        return QString::fromStdString((m_home.path() / relative).string());
    }
    // Comes from the fixture and not from m_home. It is the one folder both programs must agree
    // on, since the socket's name is derived from it.
    [[nodiscard]] QString dataFolder() const { return QString::fromStdString(dataDir.path().string()); }
    // The programs' settings file, read afresh.
    [[nodiscard]] settings::CAppSettings& programSettings()
    {
        // The settings object is built over the file object, so the file is replaced first and the
        // settings second. Each call replaces both: use the returned reference at once and do not
        // keep it over another call.
        m_settingsFile.emplace(path("config/Kestrin/Quorvalen.conf"));
        m_settings.emplace(*m_settingsFile);
        return *m_settings;
    }
    // runtimeFolder: the program's XDG_RUNTIME_DIR; empty: none at all, as under su.
    void run(QProcess& process, const QStringList& arguments, const std::optional<QString>& runtimeFolder = {})
    {
        // Works on a copy, so a changed runtime folder holds for this start only. With
        // runtimeFolder left out, the variable stays as the test run itself has it.
        QProcessEnvironment environment = m_environment;
        if (runtimeFolder && runtimeFolder->isEmpty()) {
            environment.remove(u"XDG_RUNTIME_DIR"_s);
        } else if (runtimeFolder) {
            QDir().mkpath(*runtimeFolder);
            // Qt expects a runtime folder that only its owner can use and prints a warning about
            // other permissions.
            QFile::setPermissions(*runtimeFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            environment.insert(u"XDG_RUNTIME_DIR"_s, *runtimeFolder);
        }
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral(QUORVALEN_BINARY), QStringList{u"--data-dir"_s, dataFolder()} + arguments);
        // ASSERT needs a function that returns void. A failure here ends run() but not the test
        // that called it.
        ASSERT_TRUE(process.waitForStarted(10000));
    }
    // True once a program answers on the data folder's socket.
    [[nodiscard]] bool answering() const
    {
        // The probe is a real Show request and takes its turn behind requests sent earlier. Tests
        // therefore also use it after a sticky start, to know that the note has been dealt with.
        return SingleInstance::sendRequest(SingleInstance::serverName(dataFolder()), SingleInstance::Request::Show);
    }
    [[nodiscard]] std::vector<std::string> titlesOnDisk() const
    {
        // Loads the file of group Work in account Home into a fresh group, so the titles are what
        // has been saved, not what the first program holds in memory. A new note comes last.
        model::CToDoGroup group;
        group.load(groupFile("Home", "Work").string(), model::CurrentFormatTag);
        std::vector<std::string> titles;
        for (const model::CToDoItem& item : group.items()) {
            titles.push_back(item.title);
        }
        return titles;
    }

    // The program that stays up and holds the account. Tests start it again on the same object
    // once the earlier process has ended.
    QProcess first;
    QProcess second;

private:
    // Declared after first and second and so destroyed before them: their own destructors would
    // end the processes too late, with this folder already removed.
    quorvalen::test::TempDir m_home;
    QProcessEnvironment m_environment = QProcessEnvironment::systemEnvironment();
    // Must stay ahead of m_settings, which is built over it and has to be destroyed first.
    std::optional<platform::QSettingsBackend> m_settingsFile;
    std::optional<settings::CAppSettings> m_settings;
};

TEST_F(TwoProcessesTest, SecondStartHandsStickyToTheFirstAndEnds)
{
    // The account starts with one item, so one handed-over note makes two titles on disk.
    makeAccount("Home", {{"Work", {quorvalen::test::ItemBuilder().title("Existing").build()}}});
    run(first, {QString::fromStdString(accountFolder("Home").string())});
    ASSERT_TRUE(QTest::qWaitFor([&] { return answering(); }, 15000)) << first.readAllStandardError().toStdString();

    run(second, {u"sticky"_s});
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);
    // The first program saves on its own interval, set to 100 in the constructor, so the note
    // reaches the file some time after the second program has ended.
    EXPECT_TRUE(QTest::qWaitFor([&] { return titlesOnDisk().size() == 2; }, 10000));
    EXPECT_EQ(titlesOnDisk(), (std::vector<std::string>{"Existing", "To Do"}));

    // A program that dies leaves its socket file behind; the next start must not trip over it.
    first.kill();
    ASSERT_TRUE(first.waitForFinished(5000));
    // Makes sure that nothing answers any more; otherwise the start below could simply hand over
    // to a living program and prove nothing.
    ASSERT_FALSE(answering());
    run(first, {});
    EXPECT_TRUE(QTest::qWaitFor([&] { return answering(); }, 15000)) << first.readAllStandardError().toStdString();
}

// The two programs must meet through the data folder alone. If the socket's place followed
// XDG_RUNTIME_DIR, the second start would miss the first and stay up as a program of its own.
TEST_F(TwoProcessesTest, SecondStartFindsTheFirstWhateverItsRuntimeFolder)
{
    makeAccount("Home", {{"Work", {}}});
    const std::string home = accountFolder("Home").string();
    run(first, {QString::fromStdString(home)}, path("runtime-first"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return answering(); }, 15000)) << first.readAllStandardError().toStdString();

    // QString() here is a given but empty folder, so run() removes the variable; it is not the
    // same as leaving the argument out.
    for (const QString& runtime : {path("runtime-second"), QString()}) {
        SCOPED_TRACE(runtime.isEmpty() ? "no runtime folder" : "another runtime folder");
        run(second, {}, runtime);
        ASSERT_TRUE(second.waitForFinished(10000)) << "a second program is running";
        EXPECT_EQ(second.exitCode(), 0);
        EXPECT_EQ(first.state(), QProcess::Running);
    }
    // Ends the program by SIGTERM and not by kill(), as it stores the open account as the default
    // one on its way out.
    first.terminate();
    ASSERT_TRUE(first.waitForFinished(10000));
    EXPECT_EQ(programSettings().get<settings::Setting::DefaultAccount>(), home);
}

TEST_F(TwoProcessesTest, ANormalStartLeavesTheEnvironmentNoticesOutOfTheTerminal)
{
    makeAccount("Home", {{"Work", {}}});
    // Runs without XDG_RUNTIME_DIR, since Qt would print a notice about just that.
    run(first, {QString::fromStdString(accountFolder("Home").string())}, QString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return answering(); }, 15000)) << first.readAllStandardError().toStdString();
    first.terminate();
    ASSERT_TRUE(first.waitForFinished(10000));
    // Read after the program has ended, so that notices printed while it shuts down are included.
    const QString terminal = QString::fromLocal8Bit(first.readAllStandardError());
    for (const QString& notice : {u"XDG_RUNTIME_DIR"_s, u"cannot be found on the network"_s, u"Global hot keys"_s}) {
        EXPECT_FALSE(terminal.contains(notice)) << terminal.toStdString();
    } // Starting at login was offered (without holding the start up) and, unanswered, not switched on.
    EXPECT_TRUE(programSettings().get<settings::Setting::AutostartOffered>());
    // The entry would be written below XDG_CONFIG_HOME, which is the test's own folder.
    EXPECT_FALSE(QFile::exists(path("config/autostart/quorvalen.desktop")));
}

// Each signal gets a full round of start, note and ending on the same account, so the saved titles
// grow from 1 to 4 over the three rounds.
TEST_F(TwoProcessesTest, EndingBySignalSavesAndRemembersTheAccount)
{
    makeAccount("Home", {{"Work", {quorvalen::test::ItemBuilder().title("Existing").build()}}});
    const std::string home = accountFolder("Home").string();
    programSettings().set<settings::Setting::AutoSaveInterval>(0); // only the ending saves
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        // Emptied each round, so that the value found at the end was written by this round's
        // ending and not by an earlier one.
        programSettings().set<settings::Setting::DefaultAccount>({});
        run(first, {QString::fromStdString(home)});
        ASSERT_TRUE(QTest::qWaitFor([&] { return answering(); }, 15000)) << first.readAllStandardError().toStdString();
        const std::size_t before = titlesOnDisk().size();
        run(second, {u"sticky"_s});
        ASSERT_TRUE(second.waitForFinished(10000));
        // Acted on from the first program's event loop before it reads the next request.
        ASSERT_TRUE(answering());

        ASSERT_EQ(::kill(static_cast<pid_t>(first.processId()), signal), 0);
        ASSERT_TRUE(first.waitForFinished(10000));
        // A signal left to its default action would end the process as a crash, so a normal exit
        // shows that the program handled it.
        EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(first.exitCode(), 0);
        EXPECT_EQ(titlesOnDisk().size(), before + 1);
        EXPECT_EQ(titlesOnDisk().back(), "To Do");
        EXPECT_EQ(programSettings().get<settings::Setting::DefaultAccount>(), home);
    }
}

TEST_F(TwoProcessesTest, ASignalEndsTheProgramWhileAStartUpMessageWaits)
{
    // "Zed" is damaged: the account opens with a message about it.
    makeAccount("Home", {{"Work", {}}, {"Zed", {}}});
    // Ten bytes are too few for the group to load, while the file itself still exists.
    std::filesystem::resize_file(groupFile("Home", "Zed"), 10);
    const QString home = QString::fromStdString(accountFolder("Home").string());
    programSettings().set<settings::Setting::AutoSaveInterval>(0); // only the ending saves
    struct Case
    {
        const char* what;
        QStringList arguments;
        bool accountOpen;
    };
    // Only the last case has an account open, so only there can a note be made and saved: Work
    // goes from 0 titles to 1, and stays at 0 in the other two.
    const Case cases[] = {
        {"an account that cannot be opened", {path("no-such-account")}, false},
        {"the question for an account for the note", {u"sticky"_s}, false},
        {"a damaged group", {home}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        programSettings().set<settings::Setting::DefaultAccount>({});
        run(first, c.arguments);
        // Answering requests means start-up is over, with its message still up.
        ASSERT_TRUE(QTest::qWaitFor([&] { return answering(); }, 15000)) << first.readAllStandardError().toStdString();
        const std::size_t before = titlesOnDisk().size();
        if (c.accountOpen) {
            run(second, {u"sticky"_s});
            ASSERT_TRUE(second.waitForFinished(10000));
            ASSERT_TRUE(answering()); // the note was made before this request was read
        }
        QElapsedTimer ending;
        ending.start();
        ASSERT_EQ(::kill(static_cast<pid_t>(first.processId()), SIGTERM), 0);
        // Waits longer than the limit checked below: a program that takes 7 seconds still gets
        // here, has its time printed and fails on the limit.
        ASSERT_TRUE(first.waitForFinished(10000));
        const qint64 took = ending.elapsed();
        std::printf("ended %lld ms after SIGTERM\n", static_cast<long long>(took));
        // Generous for a busy machine: what it catches is a program that waits on something.
        EXPECT_LT(took, 5000);
        EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(first.exitCode(), 0);
        EXPECT_EQ(titlesOnDisk().size(), before + (c.accountOpen ? 1 : 0)) << "saved before the end";
    }
}

// Here the message comes from a request to a running program, not from start-up. The message's
// event loop has to go on reading requests and must also let the signal end the program.
TEST_F(TwoProcessesTest, ASignalEndsTheProgramWhileAMessageWaitsForItsOk)
{
    // Without a default account and without a path, the program comes up with no account open.
    programSettings().set<settings::Setting::DefaultAccount>({});
    run(first, {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return answering(); }, 15000)) << first.readAllStandardError().toStdString();
    // With no account open a note cannot be made: the message about it waits for its OK.
    run(second, {u"sticky"_s});
    ASSERT_TRUE(second.waitForFinished(10000));
    // The next request is read only once the one before is acted on, here from the message's own
    // event loop.
    ASSERT_TRUE(answering());
    QElapsedTimer ending;
    ending.start();
    ASSERT_EQ(::kill(static_cast<pid_t>(first.processId()), SIGTERM), 0);
    ASSERT_TRUE(first.waitForFinished(10000));
    std::printf("ended %lld ms after SIGTERM\n", static_cast<long long>(ending.elapsed()));
    EXPECT_LT(ending.elapsed(), 5000); // generous for a busy machine, as above
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
}

} // namespace
} // namespace quorvalen::gui::test

// The command line, and one program per data folder: two real processes of the program.

#include "gui/app/SingleInstance.h"

#include <filesystem>

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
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

TEST(CommandLineTest, ReadsStickyPathAndDataFolder)
{
    struct Case
    {
        QStringList arguments;
        bool sticky;
        QString path;
        QString dataDir;
    };
    const QString here = QDir::currentPath();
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
        ASSERT_TRUE(parsed.options);
        EXPECT_EQ(parsed.options->sticky, c.sticky);
        EXPECT_EQ(parsed.options->accountPath, c.path);
        EXPECT_EQ(parsed.options->dataDir, c.dataDir);
    }
    for (const QStringList& ending : {QStringList{u"--help"_s}, QStringList{u"--version"_s}}) {
        const CommandLine parsed = parseCommandLine(QStringList{u"quorvalen"_s} + ending);
        EXPECT_FALSE(parsed.options);
        EXPECT_EQ(parsed.exitCode, 0);
        EXPECT_FALSE(parsed.output.empty());
    }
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
    TwoProcessesTest()
    {
        std::filesystem::create_directories(m_home.path() / "config" / "Kestrin");
        m_environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        m_environment.insert(u"XDG_CONFIG_HOME"_s, path("config"));
        m_environment.insert(u"XDG_DATA_HOME"_s, path("data"));
        m_environment.insert(u"TMPDIR"_s, path(""));
        // The same runtime folder as this test's, so both sides agree on the socket's place.
        m_environment.insert(u"XDG_RUNTIME_DIR"_s, QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation));
        platform::QSettingsBackend file(path("config/Kestrin/Quorvalen.conf"));
        settings::CAppSettings programSettings(file);
        programSettings.setAutoSaveInterval(100); // the first program's work reaches the disk quickly
    }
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
    [[nodiscard]] QString dataFolder() const { return QString::fromStdString(dataDir.path().string()); }
    void run(QProcess& process, const QStringList& arguments)
    {
        process.setProcessEnvironment(m_environment);
        process.start(QStringLiteral(QUORVALEN_BINARY), QStringList{u"--data-dir"_s, dataFolder()} + arguments);
        ASSERT_TRUE(process.waitForStarted(10000));
    }
    // True once a program answers on the data folder's socket.
    [[nodiscard]] bool answering() const
    {
        return SingleInstance::sendRequest(SingleInstance::serverName(dataFolder()), SingleInstance::Request::Show);
    }
    [[nodiscard]] std::vector<std::string> titlesOnDisk() const
    {
        model::CToDoGroup group;
        group.load(groupFile("Home", "Work").string(), model::CurrentFormatTag);
        std::vector<std::string> titles;
        for (const model::CToDoItem& item : group.items()) {
            titles.push_back(item.title);
        }
        return titles;
    }

    QProcess first;
    QProcess second;

private:
    quorvalen::test::TempDir m_home;
    QProcessEnvironment m_environment = QProcessEnvironment::systemEnvironment();
};

TEST_F(TwoProcessesTest, SecondStartHandsStickyToTheFirstAndEnds)
{
    makeAccount("Home", {{"Work", {quorvalen::test::ItemBuilder().title("Existing").build()}}});
    run(first, {QString::fromStdString(accountFolder("Home").string())});
    ASSERT_TRUE(QTest::qWaitFor([&] { return answering(); }, 15000)) << first.readAllStandardError().toStdString();

    run(second, {u"sticky"_s});
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);
    EXPECT_TRUE(QTest::qWaitFor([&] { return titlesOnDisk().size() == 2; }, 10000));
    EXPECT_EQ(titlesOnDisk(), (std::vector<std::string>{"Existing", "New Item"}));

    // A program that dies leaves its socket file behind; the next start must not trip over it.
    first.kill();
    ASSERT_TRUE(first.waitForFinished(5000));
    ASSERT_FALSE(answering());
    run(first, {});
    EXPECT_TRUE(QTest::qWaitFor([&] { return answering(); }, 15000)) << first.readAllStandardError().toStdString();
}

} // namespace
} // namespace quorvalen::gui::test

// Account > Sync Settings... and Sync Now in the running program: when they are offered, the
// dialog setting up the account's server, and a pass bringing tasks into the window.
#include "gui/app/SyncCommands.h"

#include <map>
#include <memory>

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProcess>
#include <QStatusBar>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "AppFixture.h"
#include "core/sync/SyncFiles.h"
#include "gui/common/CommandIds.h"
#include "gui/sync/SyncController.h"
#include "gui/sync/SyncDlg.h"
#include "platform/sync/SyncKeyring.h"
#include "support/FakeCalendarServer.h"

namespace quorvalen::gui::test {
namespace {

// These tests drive the sync commands of the running program against replaceable back ends. The
// constructor fills two hooks before a test starts the program: a keyring kept in the passwords
// map, and a factory that hands out the fixture's in-memory server. The first test types the
// settings into the dialog and pulls a task from that server. The second clears the factory, saves
// the settings straight to disk and passes a task between two accounts through a Radicale process.
// Passes finish later than the command that starts them, so both tests wait on the status line.
class SyncCommandsTest : public AppFixture
{
protected:
    SyncCommandsTest()
    {
        syncKeyring = {[this](const QString& key) {
                           const auto found = passwords.find(key);
                           // An unknown key reports Missing instead of Found with an empty
                           // password, so the two cases stay distinct for the caller. The map is
                           // searched with find because operator[] would create the entry.
                           return found == passwords.end()
                                      ? platform::KeyringRead{platform::KeyringStatus::Missing, {}, {}}
                                      : platform::KeyringRead{platform::KeyringStatus::Found, found->second, {}};
                       },
                       [this](const QString& key, const QString& password) -> std::optional<QString> {
                           passwords[key] = password;
                           return std::nullopt;
                       }};
        syncServer = [this](const std::string&, const std::string&, const std::string&) {
            // The server outlives the pass: it is the fixture's, with a no-op owner.
            return std::shared_ptr<sync::CalendarServer>(&server, [](sync::CalendarServer*) {});
        };
    }

    QLabel& statusLine() { return *app->syncCommands().controller().statusLine(); }

    quorvalen::test::FakeServer server;
    std::map<QString, QString> passwords;
};

TEST_F(SyncCommandsTest, TheDialogSetsUpTheServerAndSyncNowBringsItsTasks)
{
    makeAccount("Home", {{"Work", {}}});
    startWith("Home");
    EXPECT_TRUE(command(cmd::SyncSettings).isEnabled());
    EXPECT_FALSE(command(cmd::SyncNow).isEnabled()) << "no server yet";
    EXPECT_EQ(statusLine().parentWidget(), mainFrame().statusBar());

    // The collection has the same name as the account's empty group "Work", which is where the
    // task is looked for after the pass.
    server.createCollection("", "Work");
    ical::VTodo todo;
    todo.uid = "phone-1";
    todo.summary = "Bought on the way home";
    ASSERT_EQ(server.put("/cal/Work/phone-1.ics", todo, "").outcome, sync::Outcome::Done);

    bool shown = false;
    // Queued before the command is triggered, since the dialog's modal loop keeps that call from
    // returning until Return is pressed in the password field. The shown flag proves that the
    // lambda really met the dialog.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<CSyncDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        shown = true;
        QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("server")),
                         QStringLiteral("https://dav.example.com/"));
        QTest::keyClicks(dialog->findChild<QLineEdit*>(QStringLiteral("user")), QStringLiteral("anna"));
        auto* password = dialog->findChild<QLineEdit*>(QStringLiteral("password"));
        QTest::keyClicks(password, QStringLiteral("pw"));
        QTest::keyClick(password, Qt::Key_Return);
    });
    command(cmd::SyncSettings).trigger();
    EXPECT_TRUE(shown);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // The key is made from the user and the server address exactly as they were typed, trailing
    // slash included.
    EXPECT_EQ(passwords[platform::syncKeyringKey("anna", "https://dav.example.com/")], QStringLiteral("pw"));
    ASSERT_TRUE(command(cmd::SyncNow).isEnabled());

    command(cmd::SyncNow).trigger();
    // The wait keeps the event loop turning for up to ten seconds while the pass runs. A pass that
    // ends in another text runs into the timeout, and that text is then printed as the reason.
    ASSERT_TRUE(QTest::qWaitFor([&] { return statusLine().text().startsWith(QStringLiteral("Synced")); }, 10000))
        << statusLine().text().toStdString();
    std::vector<std::string> titles;
    for (const model::CToDoItem& item : app->account().itemsOfGroup("Work")) {
        titles.push_back(item.title);
    }
    EXPECT_EQ(titles, std::vector<std::string>{"Bought on the way home"});

    command(cmd::AccountClose).trigger();
    EXPECT_FALSE(command(cmd::SyncSettings).isEnabled());
    EXPECT_FALSE(command(cmd::SyncNow).isEnabled());
    EXPECT_TRUE(statusLine().text().isEmpty());
}

// Two accounts of this program kept in step through a real server: what one sends, the other
// receives, over HTTP on loopback.
TEST_F(SyncCommandsTest, SyncNowAgainstRadicale)
{
    const QString python = QStringLiteral("/usr/bin/python3");
    // Any result but 0 skips the test: Python's own error code when the import fails, and the
    // negative values QProcess returns when the interpreter cannot be started or crashes.
    if (QProcess::execute(python, {QStringLiteral("-c"), QStringLiteral("import radicale")}) != 0) {
        GTEST_SKIP() << "Radicale is not installed";
    }
    quint16 port = 0;
    {
        // Listening without a port number makes the system pick a free one. The inner block ends
        // the probe's life, and so releases the port, before Radicale is told to bind to it.
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        port = probe.serverPort();
    }
    // Declared before the process, so it is destroyed after it: when an assertion returns early,
    // QProcess's destructor kills the server first and the folder is removed afterwards.
    QTemporaryDir store;
    QProcess radicale;
    radicale.start(python,
                   {QStringLiteral("-m"),
                    QStringLiteral("radicale"),
                    QStringLiteral("--server-hosts"),
                    QStringLiteral("127.0.0.1:%1").arg(port),
                    QStringLiteral("--storage-filesystem-folder"),
                    store.path(),
                    QStringLiteral("--auth-type"),
                    QStringLiteral("none")});
    // A started process is not yet a listening one. Each try opens a fresh socket and allows it
    // 100 ms, and the tries repeat for up to ten seconds.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, port);
            return socket.waitForConnected(100);
        },
        10000));
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/";
    // Both accounts use the same user and address, so this one entry serves them both. Its value
    // does not matter because the server runs with authentication set to none.
    passwords[platform::syncKeyringKey("anna", url)] = QStringLiteral("any");
    syncServer = {}; // CalDAV over HTTP
    sync::SyncSettings syncSettings;
    syncSettings.server = url;
    syncSettings.user = "anna";
    makeAccount("Home", {{"Work", {}}});
    makeAccount("Laptop", {{"Work", {}}});
    ASSERT_TRUE(sync::saveSyncSettings(accountPathOf("Home"), syncSettings));
    ASSERT_TRUE(sync::saveSyncSettings(accountPathOf("Laptop"), syncSettings));
    const auto syncAndWait = [&] {
        command(cmd::SyncNow).trigger();
        // An idle runner alone is not enough, as it is also idle before a pass has reported
        // anything; the status line must hold a text too. Whether that text tells of success is
        // checked separately below, so an error ends the wait at once and is printed.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return !app->syncCommands().controller().runner().busy() && !statusLine().text().isEmpty(); },
            20000));
        EXPECT_TRUE(statusLine().text().startsWith(QStringLiteral("Synced"))) << statusLine().text().toStdString();
    };

    startWith("Home");
    model::CToDoItem item = app->account().makeItem();
    item.title = "Buy milk";
    app->account().addItem("Work", item);
    syncAndWait();
    EXPECT_NE(statusLine().toolTip().indexOf(QStringLiteral("1 sent")), -1) << statusLine().toolTip().toStdString();

    // The program changes to the second account without a restart. Its "Work" group was made
    // empty, so a title found there after the pass can only have come through the server.
    ASSERT_EQ(app->account().openAccount(accountPathOf("Laptop")), model::OpenResult::Opened);
    syncAndWait();
    std::vector<std::string> titles;
    for (const model::CToDoItem& received : app->account().itemsOfGroup("Work")) {
        titles.push_back(received.title);
    }
    EXPECT_EQ(titles, std::vector<std::string>{"Buy milk"});
    radicale.kill();
    // kill only asks for the end; waiting for it makes sure the server has stopped using its
    // storage folder before that folder is deleted.
    radicale.waitForFinished();
}

} // namespace
} // namespace quorvalen::gui::test

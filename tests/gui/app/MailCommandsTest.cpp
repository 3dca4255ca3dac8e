// Mail Recipient through the desktop's mail client (its mailto: handler replaced by the test).

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QObject>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>

#include "AppFixture.h"
#include "gui/common/CommandActions.h"
#include "gui/common/CommandIds.h"
#include "gui/views/GroupView.h"
#include "gui/views/ItemListCtrl.h"
#include "support/ItemBuilder.h"

namespace quorvalen::gui::test {

// Takes the place of the mail client: keeps every link it is handed.
class MailtoCatcher : public QObject
{
    Q_OBJECT

public:
    // Links in order of arrival, one for each message the mail client is asked to open.
    QList<QUrl> links;

public slots:
    // QDesktopServices calls this by name through the meta-object, so it has to stay a slot called
    // "open" with a QUrl parameter.
    void open(const QUrl& link) { links << link; }
};

namespace {

using quorvalen::test::ItemBuilder;

// Registers the catcher as the handler for mailto: links and creates "Home". The account is not
// opened here, so a test can still change stored settings before it calls startWith().
class MailCommandsTest : public AppFixture
{
protected:
    void SetUp() override
    {
        QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &catcher, "open");
        // The "&" and the line break are deliberate: both have to be escaped in a link, and the
        // first test checks that they come back intact.
        makeAccount("Home",
                    {{"Work",
                      {ItemBuilder().title("One & two").message("first\nline").build(),
                       ItemBuilder().title("Three").build()}}});
    }
    // The handler is registered for the whole process and points at a member, so it must go before
    // the fixture does.
    void TearDown() override { QDesktopServices::unsetUrlHandler(QStringLiteral("mailto")); }

    // Clicks both rows of "Work", the second with Ctrl, as the user selects them.
    void selectBothItems()
    {
        tree().selectGroup("Work");
        // The first click carries no modifier and starts a new selection; from the second on, Ctrl
        // adds the row to it.
        Qt::KeyboardModifiers modifiers;
        for (int row = 0; row < 2; ++row) {
            const QModelIndex index = list().model()->index(row, 0);
            QTest::mouseClick(list().viewport(), Qt::LeftButton, modifiers, list().visualRect(index).center());
            modifiers = Qt::ControlModifier;
        }
    }

    MailtoCatcher catcher;
};

TEST_F(MailCommandsTest, SelectedItemsOpenTheMailClientOneMessageEach)
{
    // The settings are stored before the program starts, so that it runs with them from the
    // beginning.
    stored().set<settings::Setting::MailTo>("sam@work.example");
    stored().set<settings::Setting::Addendum>("From Robin:");
    startWith("Home");
    activateMainFrame();
    tree().selectGroup("Work");
    // A selected group alone is not enough: the command needs selected items.
    EXPECT_FALSE(command(cmd::MailRecipient).isEnabled());

    selectBothItems();
    ASSERT_TRUE(command(cmd::MailRecipient).isEnabled());
    app->actions().trigger(cmd::MailRecipient);
    ASSERT_EQ(catcher.links.size(), 2);
    QStringList subjects;
    for (const QUrl& link : catcher.links) {
        EXPECT_EQ(link.path(), u"sam@work.example");
        // The query is split at "&" before decoding, so an unescaped title would come back cut off
        // as "One ".
        subjects << QUrlQuery(link).queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded);
    }
    // Sorted, because the order of the messages is not part of what is tested.
    subjects.sort();
    EXPECT_EQ(subjects, (QStringList{QStringLiteral("One & two"), QStringLiteral("Three")}));
    bool bodySeen = false;
    for (const QUrl& link : catcher.links) {
        // Only the first item has this message, so one matching link is enough. The addendum comes
        // first on its own line, and the stored "\n" arrives as "\r\n".
        bodySeen = bodySeen
                   || QUrlQuery(link).queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded)
                          == QStringLiteral("From Robin:\r\nfirst\r\nline");
    }
    EXPECT_TRUE(bodySeen);
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(MailCommandsTest, WithoutMailToTheClientGetsThePlaceholderToCorrect)
{
    startWith("Home");
    activateMainFrame();
    selectBothItems();
    app->actions().trigger(cmd::MailRecipient);
    ASSERT_EQ(catcher.links.size(), 2);
    EXPECT_EQ(catcher.links.front().path(), u"[ENTER RECIPIENT EMAIL HERE]");
}

// Without any program for mailto: links each item is told, with the command that was tried.
TEST_F(MailCommandsTest, WithoutAMailProgramEachItemSaysWhichCommandWasTried)
{
    // Takes away the handler from SetUp(), so the link has to go to an external program.
    QDesktopServices::unsetUrlHandler(QStringLiteral("mailto"));
    QTemporaryDir emptyPath;
    const QByteArray path = qgetenv("PATH");
    // With only an empty directory to search, xdg-open cannot be found. PATH belongs to the whole
    // process, so it is put back right after the command and before any assertion can end the
    // test.
    qputenv("PATH", emptyPath.path().toLocal8Bit());
    startWith("Home");
    activateMainFrame();
    selectBothItems();
    app->actions().trigger(cmd::MailRecipient);
    qputenv("PATH", path);
    ASSERT_EQ(prompts.messages.size(), 2U);
    for (const auto& [text, icon] : prompts.messages) {
        EXPECT_NE(text.find("No mail program could be started. The command tried was xdg-open, which is not installed"),
                  std::string::npos)
            << text;
        EXPECT_EQ(text.find("MAPI"), std::string::npos);
    }
}

// A reminder of the running program arriving at a mail server on loopback.
TEST_F(MailCommandsTest, EmailReminderArrivesAtTheMailServer)
{
    // execute() returns a negative value when the program cannot be started, so a missing Python
    // skips the test just as a missing module does.
    if (QProcess::execute(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import aiosmtpd")})
        != 0) {
        GTEST_SKIP() << "aiosmtpd is not installed";
    }
    QTemporaryDir box;
    quint16 port = 0;
    {
        // Listening without a port number makes the system pick a free one. The probe closes at
        // the end of the block, so the mail server can then take that port.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        port = probe.serverPort();
    }
    QProcess server;
    server.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-m"),
                  QStringLiteral("aiosmtpd"),
                  QStringLiteral("-n"),
                  QStringLiteral("-l"),
                  QStringLiteral("127.0.0.1:%1").arg(port),
                  QStringLiteral("-c"),
                  QStringLiteral("aiosmtpd.handlers.Mailbox"),
                  box.filePath(QStringLiteral("mail"))});
    // The server needs time to start, so this tries to connect, up to 100 ms each time, until it
    // answers or ten seconds are over.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QTcpSocket socket;
            socket.connectToHost(QHostAddress::LocalHost, port);
            return socket.waitForConnected(100);
        },
        10000));

    // Due one minute before the test clock's present, so the first check already finds it.
    model::CToDoItem item =
        ItemBuilder().title("Call the bank").message("before noon").due(clock.now() - 60).reminder();
    // Email is the only action left on, so any prompt or opened link would be a failure.
    item.reminder.email = true;
    item.reminder.displayMessage = false;
    item.reminder.playSound = false;
    makeAccount("Reminded", {{"Work", {item}}});
    stored().set<settings::Setting::MailTo>("sam@work.example");
    stored().set<settings::Setting::SmtpServer>("smtp://127.0.0.1:" + std::to_string(port));
    stored().set<settings::Setting::SmtpSender>("robin@home.example");
    startWith("Reminded");
    app->reminderShell().checkSoon(); // the check the next tick would make

    // The server stores mail as a Maildir, where a message appears in "new" only once it is
    // completely written.
    const QDir arrived(box.filePath(QStringLiteral("mail/new")));
    // qWaitFor() keeps processing events, so the program can go on sending while the test waits.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !arrived.entryList(QDir::Files).isEmpty(); }, 20000));
    const QStringList files = arrived.entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    QFile file(arrived.filePath(files.front()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains("Subject: Call the bank")) << text.toStdString();
    EXPECT_TRUE(text.contains("before noon"));
    EXPECT_TRUE(catcher.links.isEmpty()) << "no window of the mail client";
    EXPECT_TRUE(prompts.messages.empty());
    // The server runs until it is stopped, and waiting for its end keeps the QProcess from being
    // destroyed while it still runs.
    server.kill();
    server.waitForFinished();
}

} // namespace
} // namespace quorvalen::gui::test

#include "MailCommandsTest.moc"

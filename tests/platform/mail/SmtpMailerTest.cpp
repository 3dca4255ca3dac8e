// E-mail reminders against a real mail server on loopback (aiosmtpd, started by the test) and
// the password in a private keyring.

#include "platform/mail/SmtpMailer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include "core/mail/MailMessage.h"
#include "core/settings/AppSettings.h"
#include "platform/QSettingsBackend.h"
#include "platform/mail/SmtpPassword.h"
#include "platform/mail/SmtpTls.h"

namespace quorvalen::platform {
namespace {

// Global because a Qt message handler is a plain function with no object to write to. SetUp
// empties it for each test, so the counts checked at the end of a test are that test's own.
QStringList logLines;

// Keeps the text whatever the message type, so a stray debug line breaks the tests that expect an
// empty log just as a warning does.
void keepLog(QtMsgType /*type*/, const QMessageLogContext& /*context*/, const QString& text)
{
    logLines << text;
}

quint16 freePort()
{
    // Listening without a port number lets the system pick an unused one. The probe closes when it
    // goes out of scope, which leaves the port free for a server to bind; tests also use such a
    // port as an address where nothing answers.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

class SmtpMailing : public ::testing::Test
{
protected:
    // GTEST_SKIP returns from here at once, before any server runs or the log handler is in place.
    // Google Test still calls TearDown after that, so everything done there has to work on a
    // half-prepared fixture.
    void SetUp() override
    {
        // The import fails with a non-zero exit code when the module is missing, and execute()
        // gives a negative result when python3 itself cannot be started, so both cases skip the
        // test.
        if (QProcess::execute(QStringLiteral("/usr/bin/python3"),
                              {QStringLiteral("-c"), QStringLiteral("import aiosmtpd")})
            != 0) {
            GTEST_SKIP() << "aiosmtpd is not installed";
        }
        port = freePort();
        // The Mailbox handler stores each mail as a file in a Maildir below the temporary folder,
        // where received() picks it up, and adds the envelope as X-MailFrom and X-RcptTo headers.
        // The -n option keeps aiosmtpd from trying to switch to another user.
        startServer(server,
                    {QStringLiteral("-m"),
                     QStringLiteral("aiosmtpd"),
                     QStringLiteral("-n"),
                     QStringLiteral("-l"),
                     QStringLiteral("127.0.0.1:%1").arg(port),
                     QStringLiteral("-c"),
                     QStringLiteral("aiosmtpd.handlers.Mailbox"),
                     folder.filePath(QStringLiteral("box"))},
                    port);
        settings.set<settings::Setting::MailTo>("sam@work.example");
        settings.set<settings::Setting::MailFrom>("Robin");
        settings.set<settings::Setting::Addendum>("Sent by Quorvalen");
        settings.set<settings::Setting::SmtpServer>("smtp://127.0.0.1:" + std::to_string(port));
        settings.set<settings::Setting::SmtpSender>("robin@home.example");
        logLines.clear();
        // Installed last, so that whatever Qt prints while the server is being started does not
        // count as output of the mailer.
        qInstallMessageHandler(keepLog);
    }

    void TearDown() override
    {
        // A null handler brings back Qt's own output, so messages from stopping the processes are
        // no longer collected.
        qInstallMessageHandler(nullptr);
        // The variable belongs to the whole process. Left set, it would point later tests at a
        // certificate in a folder that has been deleted by then.
        qunsetenv("SSL_CERT_FILE");
        // Most tests never start loginServer, and a skipped one starts neither; for a process that
        // is not running both calls return at once. Waiting after the kill matters because
        // destroying a QProcess that still runs prints a warning and blocks.
        for (QProcess* process : {&server, &loginServer}) {
            process->kill();
            process->waitForFinished();
        }
    }

    // Starts a mail server and waits until it takes connections.
    static void startServer(QProcess& process, const QStringList& arguments, quint16 listening)
    {
        process.start(QStringLiteral("/usr/bin/python3"), arguments);
        // Bounded at about 15 seconds: 100 attempts of up to 100 ms for the connection and 50 ms
        // of pause. A refused connection on loopback comes back quickly, so the pause is what
        // gives the server time to start.
        for (int attempt = 0; attempt < 100; ++attempt) {
            QTcpSocket probe;
            probe.connectToHost(QHostAddress::LocalHost, listening);
            if (probe.waitForConnected(100)) {
                return;
            }
            QThread::msleep(50);
        }
    }

    // Sends an item and waits for the outcome.
    bool mailAndWait(const std::string& title, const std::string& message)
    {
        model::CToDoItem item;
        item.title = title;
        item.message = message;
        // Composed from the settings as they are now, so a test can change the recipient or the
        // server between two calls.
        const auto mail = mail::composeMail(item, settings, mail::MailMode::Automatic);
        // Connected before send(), so the spy's first entry is the outcome of this very mail.
        QSignalSpy done(&mailer, &SmtpMailer::finished);
        // Sent only means that the mailer took the mail on; the real outcome follows in the
        // finished signal. Nothing to compose and a refusal by send() both end here, without
        // waiting.
        if (!mail || mailer.send(*mail, mail::MailMode::Automatic) != mail::MailResult::Sent) {
            return false;
        }
        // wait() runs an event loop, which lets the transfer go on meanwhile. False stands for no
        // signal within 20 seconds as well as for a reported failure, so tests that expect false
        // also look at the log or the mailbox to tell the reasons apart.
        return done.wait(20000) && done.front().front().toBool();
    }

    // Every message the server stored, with its envelope as headers, lines ending in LF.
    QStringList received() const
    {
        QStringList messages;
        // A Maildir keeps unread mail in its "new" folder. As long as that folder does not exist
        // the listing is empty, so no mail at all reads as an empty list and not as an error.
        const QDir box(folder.filePath(QStringLiteral("box/new")));
        for (const QString& name : box.entryList(QDir::Files)) {
            QFile file(box.filePath(name));
            file.open(QIODevice::ReadOnly);
            messages << QString::fromUtf8(file.readAll()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        }
        return messages;
    }

    // Starts a server that takes mail only after the login robin / `password`, offering STARTTLS with a
    // certificate of its own (then trusted through SSL_CERT_FILE) or AUTH on the plain connection.
    // Returns its port, or 0 when no certificate could be made.
    quint16 startLoginServer(const QString& password, bool offerTls)
    {
        const quint16 loginPort = freePort();
        // The server script reads these by position: port, mailbox, user, password, and then the
        // certificate and key if it is to offer STARTTLS. The mailbox is the one the plain server
        // uses, so received() covers mail taken by either.
        QStringList arguments{QStringLiteral(QUORVALEN_LOGIN_SERVER),
                              QString::number(loginPort),
                              folder.filePath(QStringLiteral("box")),
                              QStringLiteral("robin"),
                              password};
        if (offerTls) {
            const QString cert = folder.filePath(QStringLiteral("cert.pem"));
            const QString key = folder.filePath(QStringLiteral("key.pem"));
            const int made = QProcess::execute(QStringLiteral("openssl"),
                                               {QStringLiteral("req"),
                                                QStringLiteral("-x509"),
                                                QStringLiteral("-newkey"),
                                                QStringLiteral("ec"),
                                                QStringLiteral("-pkeyopt"),
                                                QStringLiteral("ec_paramgen_curve:prime256v1"),
                                                QStringLiteral("-nodes"),
                                                QStringLiteral("-days"),
                                                QStringLiteral("2"),
                                                QStringLiteral("-subj"),
                                                QStringLiteral("/CN=127.0.0.1"),
                                                QStringLiteral("-addext"),
                                                QStringLiteral("subjectAltName=IP:127.0.0.1"),
                                                QStringLiteral("-keyout"),
                                                key,
                                                QStringLiteral("-out"),
                                                cert});
            // Leaves before the settings are touched, so they still name the plain server.
            if (made != 0) {
                return 0;
            }
            arguments << cert << key;
            // OpenSSL takes its trusted certificates from this file, so it has to be set before
            // the mailer opens its first encrypted connection.
            qputenv("SSL_CERT_FILE", cert.toLocal8Bit());
        }
        startServer(loginServer, arguments, loginPort);
        // From here on mails go to the login server, though the plain one keeps running. Only the
        // user name is put in the settings; the test itself stores the password, and must do so
        // after this call because it is filed under this server URL.
        settings.set<settings::Setting::SmtpServer>("smtp://127.0.0.1:" + std::to_string(loginPort));
        settings.set<settings::Setting::SmtpUser>("robin");
        return loginPort;
    }

    // What the login server was given as logins, one line per attempt.
    QByteArray loginsTried() const
    {
        QFile file(folder.filePath(QStringLiteral("box.logins")));
        // A file that does not exist reads as no attempt.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The order of the members matters: backend takes its path from folder, settings refers to
    // backend and mailer to settings. Destruction runs the other way, so the mailer goes first and
    // the folder is deleted last.
    QTemporaryDir folder;
    QProcess server;
    QProcess loginServer; // one that asks for a login
    quint16 port = 0;
    QSettingsBackend backend{folder.filePath(QStringLiteral("Quorvalen.conf"))};
    settings::CAppSettings settings{backend};
    SmtpMailer mailer{settings};
};

TEST_F(SmtpMailing, ItemArrivesWithSubjectAddendumRecipientAndSender)
{
    ASSERT_TRUE(mailAndWait("Buy milk", "Two litres\nsemi-skimmed"));
    const QStringList messages = received();
    ASSERT_EQ(messages.size(), 1);
    const QString& text = messages.front();
    // The leading line breaks tie Subject and To to the start of a line. The last entry begins
    // with the empty line that ends the headers, so it also proves that the addendum comes before
    // the message text with nothing in front of it.
    for (const QString& expected : {QStringLiteral("\nSubject: Buy milk\n"),
                                    QStringLiteral("\nTo: <sam@work.example>\n"),
                                    QStringLiteral("From: \"Robin\" <robin@home.example>\n"),
                                    QStringLiteral("X-MailFrom: robin@home.example\n"),
                                    QStringLiteral("X-RcptTo: sam@work.example\n"),
                                    QStringLiteral("\n\nSent by Quorvalen\nTwo litres\nsemi-skimmed")}) {
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n---\n" << text.toStdString();
    }
    // A mail that went through leaves no trace in the log.
    EXPECT_TRUE(logLines.isEmpty());
}

TEST_F(SmtpMailing, RefusedConnectionFailsAndIsLoggedOnce)
{
    // The port was released a moment ago, so the connection is refused at once instead of running
    // into the 20 second wait.
    settings.set<settings::Setting::SmtpServer>("smtp://127.0.0.1:" + std::to_string(freePort()));
    EXPECT_FALSE(mailAndWait("one", ""));
    EXPECT_FALSE(mailAndWait("two", ""));
    // Two failed sends in a row, but the second adds no line: reminders that keep failing must not
    // fill the log.
    ASSERT_EQ(logLines.size(), 1) << logLines.join(u'\n').toStdString();
    EXPECT_TRUE(logLines.front().contains(QStringLiteral("could not be sent")));
}

TEST_F(SmtpMailing, WithoutRecipientOrServerNothingIsSentOrShown)
{
    // The server URL in the first pair is read while the list is built, before the loop overwrites
    // the setting. That case therefore lacks only the recipient, and the second only the server.
    for (const auto& [to, url] :
         {std::pair<std::string, std::string>{"", settings.get<settings::Setting::SmtpServer>()},
          std::pair<std::string, std::string>{"sam@work.example", ""}}) {
        settings.set<settings::Setting::MailTo>(to);
        settings.set<settings::Setting::SmtpServer>(url);
        EXPECT_FALSE(mailAndWait("nothing", ""));
    }
    // Gives anything still queued the chance to run, so that a late mail or message would be seen
    // by the checks below.
    QCoreApplication::processEvents();
    EXPECT_TRUE(received().isEmpty());
    EXPECT_TRUE(logLines.isEmpty());
}

TEST_F(SmtpMailing, PasswordComesFromTheKeyringAndGoesNowhereElse)
{
    const QString password = QStringLiteral("s3cret-Pa55");
    if (startLoginServer(password, true) == 0) {
        GTEST_SKIP() << "openssl could not make a certificate";
    }
    EXPECT_FALSE(mailAndWait("Before the password", "body")) << "a login without its password is not tried";

    // Stored only after the first attempt, which needs the password to be missing. The call
    // returns an error text on failure, and a machine without a usable keyring skips the rest.
    if (const auto error = storeSmtpPassword("robin", settings.get<settings::Setting::SmtpServer>(), password)) {
        GTEST_SKIP() << "no keyring: " << error->toStdString();
    }
    EXPECT_TRUE(mailAndWait("With login", "body"));
    settings.set<settings::Setting::SmtpServer>("smtp://127.0.0.1:" + std::to_string(freePort()));
    EXPECT_FALSE(mailAndWait("Refused", "body"));

    // Settings may still be held in memory; they have to be on disk before the file is read.
    backend.flush();
    QFile file(folder.filePath(QStringLiteral("Quorvalen.conf")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray storedSettings = file.readAll();
    // Guards the next check: finding the user name proves that the settings really were written,
    // so the absence of the password means something. The settings file writes the space in the
    // key as %20.
    EXPECT_TRUE(storedSettings.contains("SMTP%20User=robin")) << storedSettings.toStdString();
    EXPECT_FALSE(storedSettings.contains(password.toUtf8()));
    EXPECT_EQ(logLines.size(), 2) << "the missing password and the refused connection";
    EXPECT_FALSE(logLines.join(u'\n').contains(password));
    EXPECT_FALSE(received().join(u'\n').contains(password));
    // Of the three mails only "With login" arrived.
    EXPECT_EQ(received().size(), 1);
}

// A server that offers AUTH but no STARTTLS (or an attacker on the way that removed it from the
// server's answer) must not get the password in clear text, nor the mail.
TEST_F(SmtpMailing, NoLoginGoesToAServerWithoutEncryption)
{
    const QString password = QStringLiteral("pl41n-Text");
    startLoginServer(password, false);
    // The password has to be available here. Without it the mail would fail for that reason alone,
    // and the test would say nothing about encryption.
    if (const auto error = storeSmtpPassword("robin", settings.get<settings::Setting::SmtpServer>(), password)) {
        GTEST_SKIP() << "no keyring: " << error->toStdString();
    }
    EXPECT_FALSE(mailAndWait("Over plain text", "body"));
    // Not even an attempt may reach the server, since a login that is turned down would already
    // have sent the password.
    EXPECT_TRUE(loginsTried().isEmpty()) << loginsTried().toStdString();
    EXPECT_TRUE(received().isEmpty());
    ASSERT_EQ(logLines.size(), 1);
    // Naming STARTTLS shows that the mail stopped at the missing encryption and not at some other
    // failure.
    EXPECT_TRUE(logLines.front().contains(QStringLiteral("STARTTLS"))) << logLines.front().toStdString();
}

TEST(SmtpTls, RequiredForALoginAndForEveryHostButLoopback)
{
    struct Case
    {
        const char* server;
        bool withLogin;
        bool required;
    };
    for (const Case& c : {Case{"smtp://127.0.0.1:25", false, false},
                          Case{"smtp://127.8.9.1:2525", false, false},
                          Case{"smtp://localhost:25", false, false},
                          Case{"smtp://[::1]:25", false, false},
                          Case{"smtp://127.0.0.1:25", true, true},
                          Case{"smtp://mail.example.org:587", false, true},
                          Case{"smtp://192.168.1.2:25", false, true},
                          Case{"smtp://localhost.example.org", false, true},
                          Case{"smtp://127.0.0.1.example.org", false, true},
                          Case{"smtp://[::2]:25", false, true},
                          Case{"not a url", false, true}}) {
        EXPECT_EQ(smtpRequiresTls(c.server, c.withLogin), c.required) << c.server << " login " << c.withLogin;
    }
}

} // namespace
} // namespace quorvalen::platform

int main(int argc, char** argv)
{
    // QProcess, the sockets and the event loop in QSignalSpy::wait need an application object, so
    // it is created before any test runs and lives until the last has finished.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

/*
 * Runs a reminder shell against a fake notification service over a private D-Bus daemon and
 * follows a reminder from posting to answer. The shell uses the client connection and the service
 * the server connection, so calls, replies and signals really cross the bus. Both ends live in the
 * test's thread, so the tests wait with QTRY macros, which keep the event loop turning. A test
 * first calls startService(), then present(), and takes the notification's id from what the
 * service recorded before it can send an action for it.
 */
#include "gui/reminders/ReminderNotification.h"

#include <memory>

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QPushButton>
#include <QTest>
#include <QVariantMap>

#include "core/settings/AppSettings.h"
#include "core/settings/MemorySettingsBackend.h"
#include "gui/reminders/ReminderDialog.h"
#include "gui/reminders/ReminderShell.h"
#include "gui/support/PrivateBus.h"
#include "support/FakeClock.h"

namespace quorvalen::gui {
namespace {

using reminders::DialogResult;

const QString Service = QStringLiteral("org.freedesktop.Notifications");
const QString Path = QStringLiteral("/org/freedesktop/Notifications");

// A notification service of the test's own: records what it is asked and answers with ids from 7 on.
class FakeNotificationService final : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    // One Notify call: the arguments the tests look at and the id that was returned for it.
    struct Posted
    {
        QString summary;
        QString body;
        QStringList actions;
        uint id;
    };
    std::vector<Posted> posted;
    // The ids the shell asked to close, in the order of the requests.
    std::vector<uint> closed;

public slots:
    // Qt finds the slot for an incoming call by its name and argument types, so the unused
    // parameters have to stay, with their types and order.
    uint Notify(const QString& /*app*/,
                uint /*replaces*/,
                const QString& /*icon*/,
                const QString& summary,
                const QString& body,
                const QStringList& actions,
                const QVariantMap& /*hints*/,
                int /*timeout*/)
    {
        // The size is read before the new entry is added: the first posting gets 7, the second 8.
        // Entries are not removed, so ids do not repeat within a test.
        posted.push_back({summary, body, actions, static_cast<uint>(7 + posted.size())});
        return posted.back().id;
    }
    void CloseNotification(uint id) { closed.push_back(id); }
    // With body-markup a service reads tags in the body as formatting, which is why literal angle
    // brackets have to arrive escaped. roundTrip() calls this slot merely for its answer.
    QStringList GetCapabilities() { return {QStringLiteral("actions"), QStringLiteral("body-markup")}; }
};

class ReminderNotificationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Without a daemon there is no bus to connect to; skipping in SetUp() also keeps the test
        // body from running.
        if (bus.address.isEmpty()) {
            GTEST_SKIP() << "dbus-daemon is not installed";
        }
        ASSERT_TRUE(client.isConnected());
        ASSERT_TRUE(server.isConnected());
        shell.useNotifications(client);
    }

    void startService()
    {
        // The object comes first, so that whoever sees the name appear on the bus can already call
        // it.
        ASSERT_TRUE(server.registerObject(Path, &service, QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(server.registerService(Service));
    }

    // Presents an item due right now and returns its dialog, or null if none is open. The outcome
    // is copied when the dialog finishes, because the dialog may be deleted soon after and could
    // not be asked then.
    CReminderDlg* present()
    {
        model::CToDoItem item;
        item.title = "Pay rent";
        item.message = "Transfer <b>600</b> to the landlord";
        item.reminder.dueTime = clock.now();
        shell.presentReminder("Home", item);
        auto* dialog = qobject_cast<CReminderDlg*>(shell.openDialog());
        if (dialog != nullptr) {
            QObject::connect(dialog, &QDialog::finished, dialog, [this, dialog] { outcome = dialog->outcome(); });
        }
        return dialog;
    }

    // Sends the signal a service emits when an action is chosen: the id, then the action's key. A
    // successful send() means only that it was sent, so callers wait for the effect.
    void invoke(uint id, const QString& action)
    {
        QDBusMessage signal = QDBusMessage::createSignal(
            Path, QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("ActionInvoked"));
        signal << id << action;
        ASSERT_TRUE(server.send(signal));
    }

    // Every call the shell made before this one has reached the service once this answers.
    void roundTrip()
    {
        // Relies on D-Bus keeping the order of messages between two connections. The call is
        // asynchronous because the service answers from this same thread; blocking here would keep
        // it from answering.
        const QDBusPendingCall pending = client.asyncCall(QDBusMessage::createMethodCall(
            Service, Path, QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("GetCapabilities")));
        QTRY_VERIFY_WITH_TIMEOUT(pending.isFinished(), 30000);
    }

    // The order of these members matters: the connections need the bus, and the shell needs the
    // settings and the clock. Destruction runs backwards, so the shell goes before all of them.
    test::PrivateBus bus;
    QDBusConnection client = bus.connect(QStringLiteral("reminder-client"));
    QDBusConnection server = bus.connect(QStringLiteral("reminder-service"));
    FakeNotificationService service;
    settings::MemorySettingsBackend backend;
    settings::CAppSettings settings{backend};
    test::FakeClock clock;
    ReminderShell shell{settings, clock, [] {
                            return nullptr;
                        }};
    // Empty until the dialog from present() finishes; a test that presents more than once resets
    // it in between.
    std::optional<reminders::DialogOutcome> outcome;
};

TEST_F(ReminderNotificationTest, PostsTheItemWithSnoozeAndDismissAndItsTextAsPlainText)
{
    startService();
    ASSERT_NE(present(), nullptr);
    QTRY_COMPARE_WITH_TIMEOUT(service.posted.size(), 1U, 30000);
    EXPECT_EQ(service.posted[0].summary, QStringLiteral("Pay rent"));
    EXPECT_EQ(service.posted[0].body, QStringLiteral("Transfer &lt;b&gt;600&lt;/b&gt; to the landlord"));
    const QStringList& actions = service.posted[0].actions;
    // These are the labels the user sees. The comparison is case-sensitive, so the lower-case keys
    // that the next test sends would not match.
    EXPECT_TRUE(actions.contains(QStringLiteral("Snooze")) && actions.contains(QStringLiteral("Dismiss")))
        << actions.join(u',').toStdString();
}

TEST_F(ReminderNotificationTest, ItsActionsAnswerTheReminderAsTheDialogDoes)
{
    startService();
    const struct
    {
        QString action;
        DialogResult result;
    } cases[] = {{QStringLiteral("snooze"), DialogResult::Snoozed},
                 {QStringLiteral("dismiss"), DialogResult::Dismissed}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action.toStdString());
        outcome.reset();
        // The recorded postings add up over the loop, so each round waits for one more than it
        // found: 1, then 2.
        const std::size_t before = service.posted.size();
        // A QPointer turns null when the dialog is deleted, which the end of the round waits for.
        QPointer<CReminderDlg> dialog = present();
        QTRY_COMPARE_WITH_TIMEOUT(service.posted.size(), before + 1, 30000);
        // An action of another notification is not ours to answer.
        invoke(service.posted.back().id + 100, c.action);
        // The reply leaves the service after the foreign signal and on the same connection, so
        // that signal has arrived before the matching one is sent.
        roundTrip();
        invoke(service.posted.back().id, c.action);
        QTRY_VERIFY_WITH_TIMEOUT(outcome.has_value(), 30000);
        EXPECT_EQ(outcome->result, c.result);
        if (c.result == DialogResult::Snoozed) {
            EXPECT_GT(outcome->snoozeUntil, clock.now());
        }
        QTRY_VERIFY_WITH_TIMEOUT(dialog.isNull(), 30000);
    }
}

TEST_F(ReminderNotificationTest, AnsweringTheDialogClosesTheNotificationEvenBeforeItsIdIsKnown)
{
    startService();
    // No event loop runs between this call and the click below, so the reply with the id cannot
    // have been handled yet.
    CReminderDlg* dialog = present();
    ASSERT_NE(dialog, nullptr);
    // At once: the service has not answered the posting yet.
    for (auto* button : dialog->findChildren<QPushButton*>()) {
        if (button->text() == QStringLiteral("&Dismiss")) {
            QTest::mouseClick(button, Qt::LeftButton);
        }
    }
    ASSERT_TRUE(outcome.has_value());
    // The request to close needs the id, so it can go out only after the reply to Notify has come
    // in.
    QTRY_COMPARE_WITH_TIMEOUT(service.closed.size(), 1U, 30000);
    ASSERT_EQ(service.posted.size(), 1U);
    EXPECT_EQ(service.closed[0], service.posted[0].id);
}

TEST_F(ReminderNotificationTest, AProgramThatEndsWithTheDialogOpenTakesItsNotificationAlong)
{
    startService();
    // A shell of the test's own, so that its end can be brought about in mid-test. The fixture's
    // shell presents nothing here and adds no posting.
    auto ending = std::make_unique<ReminderShell>(settings, clock, [] { return nullptr; });
    ending->useNotifications(client);
    model::CToDoItem item;
    item.title = "Pay rent";
    ending->presentReminder("Home", item);
    QTRY_COMPARE_WITH_TIMEOUT(service.posted.size(), 1U, 30000);
    roundTrip(); // the posting's answer has come back: the shell knows the id
    // The test takes the dialog over and deletes it when it ends, after the shell is gone.
    const std::unique_ptr<QWidget> dialog(ending->openDialog());
    ending.reset();
    QTRY_COMPARE_WITH_TIMEOUT(service.closed.size(), 1U, 30000);
    EXPECT_EQ(service.closed[0], service.posted[0].id);
}

TEST_F(ReminderNotificationTest, NothingIsPostedWhenTurnedOffAndTheDialogShowsWithoutAService)
{
    settings.set<settings::Setting::DesktopNotifications>(false);
    startService();
    ASSERT_NE(present(), nullptr);
    // An empty list proves something only after this: a Notify sent earlier would have arrived
    // before the call that was just answered.
    roundTrip();
    EXPECT_TRUE(service.posted.empty());

    // Giving up the name is enough to make the service count as not running, though its object
    // stays registered.
    ASSERT_TRUE(server.unregisterService(Service));
    settings.set<settings::Setting::DesktopNotifications>(true);
    ReminderNotification alone(client);
    EXPECT_FALSE(alone.serviceRunning());
    CReminderDlg* dialog = present();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
}

} // namespace
} // namespace quorvalen::gui

#include "ReminderNotificationTest.moc"

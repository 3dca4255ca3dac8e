/*
 * Keeps at most one known notification on the desktop, identified by the id the service gave it.
 * Posting is asynchronous: the id arrives with the answer, and a withdrawal that comes earlier is
 * noted and carried out then. Signals from the service are matched against the id before they are
 * passed on as Qt signals, which ReminderShell turns into calls on the open dialog. Closing and
 * forgetting go together, so an id that is no longer shown matches nothing.
 */
#include "gui/reminders/ReminderNotification.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QVariantMap>

namespace quorvalen::gui {

namespace {

const QString NotificationService = QStringLiteral("org.freedesktop.Notifications");
const QString NotificationPath = QStringLiteral("/org/freedesktop/Notifications");
const QString NotificationInterface = QStringLiteral("org.freedesktop.Notifications");
// These keys go out with the Notify call and come back in ActionInvoked, where onActionInvoked()
// compares them; the user sees the labels instead.
const QString SnoozeAction = QStringLiteral("snooze");
const QString DismissAction = QStringLiteral("dismiss");
const QString DefaultAction = QStringLiteral("default"); // a click on the notification itself

QDBusMessage notificationCall(const QString& method)
{
    return QDBusMessage::createMethodCall(NotificationService, NotificationPath, NotificationInterface, method);
}

} // namespace

ReminderNotification::ReminderNotification(QDBusConnection bus, QObject* parent)
    : QObject(parent)
    , m_bus(std::move(bus))
{}

ReminderNotification::~ReminderNotification()
{
    if (m_id != 0) {
        QDBusMessage call = notificationCall(QStringLiteral("CloseNotification"));
        call << m_id;
        // Sent without waiting for the answer, which would come after the program ends.
        m_bus.send(call);
    }
}

bool ReminderNotification::serviceRunning() const
{
    // Without a bus connection there is no bus interface to ask, so this is tested before the
    // query below.
    if (!m_bus.isConnected() || m_bus.interface() == nullptr) {
        return false;
    }
    // A query that fails counts as no service, and post() then does nothing.
    const QDBusReply<bool> registered = m_bus.interface()->isServiceRegistered(NotificationService);
    return registered.isValid() && registered.value();
}

void ReminderNotification::post(const QString& summary, const QString& body)
{
    if (!serviceRunning()) {
        return;
    }
    if (!m_subscribed) {
        // The slots are named as text and looked up at run time: renaming one or changing its
        // parameters still compiles, but the signal no longer arrives. The connections are made at
        // the first post that finds a service and serve later posts too.
        m_bus.connect(NotificationService,
                      NotificationPath,
                      NotificationInterface,
                      QStringLiteral("ActionInvoked"),
                      this,
                      SLOT(onActionInvoked(uint, QString)));
        m_bus.connect(NotificationService,
                      NotificationPath,
                      NotificationInterface,
                      QStringLiteral("NotificationClosed"),
                      this,
                      SLOT(onNotificationClosed(uint, uint)));
        m_subscribed = true;
    }
    // Notify takes its arguments by position and D-Bus type, so their order and C++ types matter.
    // The second one is the notification to replace: 0 opens a new one, while 7 updates number 7
    // in place. The actions alternate between key and label.
    QDBusMessage call = notificationCall(QStringLiteral("Notify"));
    const QVariantMap hints{{QStringLiteral("desktop-entry"), QStringLiteral("quorvalen")},
                            {QStringLiteral("category"), QStringLiteral("reminder")}};
    // A reminder stays until it is answered: no expiry (0).
    call << QStringLiteral("Quorvalen") << m_id << QStringLiteral("quorvalen") << summary << body
         << QStringList{DefaultAction,
                        QString(),
                        SnoozeAction,
                        QStringLiteral("Snooze"),
                        DismissAction,
                        QStringLiteral("Dismiss")}
         << hints << 0;
    m_posting = true;
    m_withdrawn = false;
    // Asynchronous: a slow or hung notification service never holds the program up.
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    // The watcher is a child of this object, which is also the connection's context, so an answer
    // that comes after destruction does not run the handler.
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
        watcher->deleteLater();
        const QDBusPendingReply<uint> reply = *watcher;
        m_posting = false;
        if (reply.isError()) {
            return;
        }
        m_id = reply.value();
        if (m_withdrawn) {
            closeOnBus(m_id);
        }
    });
}

void ReminderNotification::withdraw()
{
    // The id is not known yet, so there is nothing to close. If the answer then brings 42, the
    // handler in post() sees the flag and closes 42.
    if (m_posting) {
        m_withdrawn = true;
        return;
    }
    closeOnBus(m_id);
}

void ReminderNotification::closeOnBus(uint id)
{
    // Forgotten before the call goes out: a late action or the service's own closed signal for
    // this id no longer matches.
    m_id = 0;
    m_withdrawn = false;
    if (id == 0) {
        return;
    }
    QDBusMessage call = notificationCall(QStringLiteral("CloseNotification"));
    call << id;
    m_bus.asyncCall(call);
}

void ReminderNotification::onActionInvoked(uint id, const QString& action)
{
    // The service may also report on other programs' notifications. Zero is refused separately,
    // since it would equal m_id while nothing is shown.
    if (id == 0 || id != m_id) {
        return;
    }
    // A listener may answer the dialog at once, which calls withdraw() and clears m_id during the
    // emit; nothing after it may rely on m_id.
    if (action == SnoozeAction) {
        emit snoozeChosen();
    } else if (action == DismissAction) {
        emit dismissChosen();
    } else if (action == DefaultAction) {
        emit clicked();
    }
}

void ReminderNotification::onNotificationClosed(uint id, uint /*reason*/)
{
    // Closed by the user or the service: the reminder's dialog still waits for its answer.
    if (id != 0 && id == m_id) {
        // With the id gone, the next post() opens a new notification, and neither withdraw() nor
        // the destructor asks the service to close this one.
        m_id = 0;
    }
}

} // namespace quorvalen::gui

#include "platform/desktop/NotificationAreaWatch.h"

#include <QDBusConnection>
#include <QDBusServiceWatcher>
#include <QTimer>

#include "platform/desktop/X11Connection.h"
#include "platform/desktop/X11TraySelectionWatch.h"

namespace quorvalen::platform {

NotificationAreaWatch::NotificationAreaWatch()
{
    if (xcb_connection_t* connection = x11Connection()) {
        m_x11 = std::make_unique<X11TraySelectionWatch>(connection, [this] { announce(); });
    }
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (bus.isConnected()) {
        m_bus = new QDBusServiceWatcher(
            QStringLiteral("org.kde.StatusNotifierWatcher"), bus, QDBusServiceWatcher::WatchForOwnerChange, this);
        connect(m_bus, &QDBusServiceWatcher::serviceOwnerChanged, this, &NotificationAreaWatch::announce);
    }
}

NotificationAreaWatch::~NotificationAreaWatch() = default;

void NotificationAreaWatch::announce()
{
    // Qt sees the same X event after the native filter, and the bus signal perhaps after us: wait
    // for the event loop's next round.
    QTimer::singleShot(0, this, &NotificationAreaWatch::changed);
}

} // namespace quorvalen::platform

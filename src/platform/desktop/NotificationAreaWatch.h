#pragma once

#include <memory>

#include <QObject>

class QDBusServiceWatcher;

namespace quorvalen::platform {

class X11TraySelectionWatch;

// Says when a notification area may have come or gone, so that the tray icon is looked at then and
// not on a timer: under X when the owner of a screen's system tray selection changes, and on the
// session bus when the StatusNotifierWatcher name changes owner. Without either nothing is watched.
// Needs the QGuiApplication.
class NotificationAreaWatch final : public QObject
{
    Q_OBJECT

public:
    NotificationAreaWatch();
    ~NotificationAreaWatch() override;

signals:
    // Emitted from the event loop after the change has reached Qt, so that Qt already answers for
    // the new notification area.
    void changed();

private:
    void announce();

    std::unique_ptr<X11TraySelectionWatch> m_x11;
    QDBusServiceWatcher* m_bus = nullptr;
};

} // namespace quorvalen::platform

#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

namespace quorvalen::gui {

// A reminder's entry in the desktop's notifications (org.freedesktop.Notifications over D-Bus),
// with Snooze and Dismiss actions; withdrawn when the reminder is answered in its dialog.
class ReminderNotification final : public QObject
{
    Q_OBJECT

public:
    explicit ReminderNotification(QDBusConnection bus, QObject* parent = nullptr);
    // A notification left behind would answer nothing once the program has ended.
    ~ReminderNotification() override;
    ReminderNotification(const ReminderNotification&) = delete;
    ReminderNotification& operator=(const ReminderNotification&) = delete;

    // Whether a notification service is on the bus now.
    [[nodiscard]] bool serviceRunning() const;
    // Shows the notification, replacing the one shown before; nothing happens without a service.
    void post(const QString& summary, const QString& body);
    // Closes the notification shown, also one whose posting has not been answered yet.
    void withdraw();

signals:
    void snoozeChosen();
    void dismissChosen();
    void clicked();

private slots:
    // QtDBus connects bus signals by signature only, hence slots here rather than lambdas.
    void onActionInvoked(uint id, const QString& action);
    void onNotificationClosed(uint id, uint reason);

private:
    void closeOnBus(uint id);

    QDBusConnection m_bus;
    uint m_id = 0;            // the notification shown, 0 for none
    bool m_posting = false;   // a Notify call waits for its answer
    bool m_withdrawn = false; // withdraw() came while posting: close it once its id is known
    bool m_subscribed = false;
};

} // namespace quorvalen::gui

#pragma once

#include <functional>
#include <memory>

#include <QObject>
#include <QPointer>
#include <QTimer>

#include "core/base/Clock.h"
#include "core/reminders/ReminderActions.h"

class QAudioOutput;
class QDBusConnection;
class QMediaPlayer;
class QWidget;

namespace quorvalen::settings {
class CAppSettings;
}
namespace quorvalen::reminders {
class CReminderQueue;
}

namespace quorvalen::gui {

class CReminderDlg;
class ReminderNotification;

// The desktop side of the reminder queue: its 30-second timer and the checks it asks for, the
// reminder sound, the dialog (shown without waiting; the choice goes back to the queue when the
// dialog closes), and hooks for the note, mail and properties features.
class ReminderShell final
    : public QObject
    , public reminders::ReminderActions
    , public reminders::ReminderTimer
{
    Q_OBJECT

public:
    ReminderShell(settings::CAppSettings& settings, const Clock& clock, std::function<QWidget*()> owner);
    ~ReminderShell() override;

    // The timer's ticks run the queue's check pass, and the dialog's answers go to it.
    void drive(reminders::CReminderQueue& queue);

    std::function<void(const std::string&, const model::CToDoItem&)> onMail;
    std::function<void(const std::string&, std::uint32_t)> onFlashNote;
    std::function<void(const std::string&, std::uint32_t)> onModifyItem;
    // Replaces the dialog, for tests: called instead of showing it; the answer goes to answer().
    std::function<void(const std::string&, const model::CToDoItem&)> presenter;

    // Reminders also post a desktop notification on this bus (when the setting is on and a
    // notification service runs there).
    void useNotifications(const QDBusConnection& bus);

    // The user's choice in the reminder dialog.
    void answer(const reminders::DialogOutcome& outcome);
    // The open reminder dialog, if any.
    [[nodiscard]] QWidget* openDialog() const;

    void playSound(const std::string& soundFile) override;
    void mailItem(const std::string& group, const model::CToDoItem& item) override;
    void flashNote(const std::string& group, std::uint32_t id) override;
    void presentReminder(const std::string& group, const model::CToDoItem& item) override;
    void modifyItem(const std::string& group, std::uint32_t id) override;

    void start(std::uint32_t milliseconds) override;
    void stop() override { m_timer.stop(); }
    void checkSoon() override;
    [[nodiscard]] bool isRunning() const { return m_timer.isActive(); }

private:
    settings::CAppSettings& m_settings;
    const Clock& m_clock;
    std::function<QWidget*()> m_owner;
    reminders::CReminderQueue* m_queue = nullptr;
    QTimer m_timer;
    QTimer m_soon; // one check when the program is next idle
    QPointer<CReminderDlg> m_dialog;
    std::unique_ptr<ReminderNotification> m_notification;
    std::unique_ptr<QMediaPlayer> m_player;
    std::unique_ptr<QAudioOutput> m_output;
};

} // namespace quorvalen::gui

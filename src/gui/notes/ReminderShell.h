#pragma once

#include <functional>
#include <memory>

#include <QObject>
#include <QTimer>

#include "core/base/Clock.h"
#include "core/model/AutoSave.h"
#include "core/reminders/ReminderActions.h"

class QAudioOutput;
class QMediaPlayer;
class QWidget;

namespace quorvalen::settings {
class CAppSettings;
}
namespace quorvalen::reminders {
class CReminderQueue;
}

namespace quorvalen::gui {

// The desktop side of the reminder queue: its 30-second timer, the reminder sound, the dialog,
// and hooks for the note, mail and properties features.
class ReminderShell final
    : public QObject
    , public reminders::ReminderActions
    , public model::PeriodicTimer
{
    Q_OBJECT

public:
    ReminderShell(settings::CAppSettings& settings, const Clock& clock, std::function<QWidget*()> owner);
    ~ReminderShell() override;

    // The timer's ticks run the queue's check pass.
    void drive(reminders::CReminderQueue& queue);

    std::function<void(const std::string&, const model::CToDoItem&)> onMail;
    std::function<void(const std::string&, std::uint32_t)> onFlashNote;
    std::function<void(const std::string&, std::uint32_t)> onModifyItem;
    // Replaces the dialog, for tests.
    std::function<reminders::DialogOutcome(const std::string&, const model::CToDoItem&)> dialog;

    void playSound(const std::string& soundFile) override;
    void mailItem(const std::string& group, const model::CToDoItem& item) override;
    void flashNote(const std::string& group, std::uint32_t id) override;
    reminders::DialogOutcome showDialog(const std::string& group, const model::CToDoItem& item) override;
    void modifyItem(const std::string& group, std::uint32_t id) override;

    void start(std::uint32_t milliseconds) override;
    void stop() override { m_timer.stop(); }
    [[nodiscard]] bool isRunning() const { return m_timer.isActive(); }

private:
    settings::CAppSettings& m_settings;
    const Clock& m_clock;
    std::function<QWidget*()> m_owner;
    QTimer m_timer;
    std::unique_ptr<QMediaPlayer> m_player;
    std::unique_ptr<QAudioOutput> m_output;
};

} // namespace quorvalen::gui

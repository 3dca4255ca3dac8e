#include "gui/reminders/ReminderShell.h"

#include <QApplication>
#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QUrl>

#include "core/reminders/ReminderQueue.h"
#include "core/settings/AppSettings.h"
#include "gui/common/QtConvert.h"
#include "gui/reminders/ReminderDialog.h"
#include "gui/reminders/ReminderNotification.h"

namespace quorvalen::gui {

namespace {

// Notification services show a few lines; the dialog holds the whole message.
constexpr qsizetype NotificationBodyLength = 400;

QString notificationBody(const model::CToDoItem& item)
{
    QString body = toQString(item.message).trimmed();
    if (body.size() > NotificationBodyLength) {
        body = body.left(NotificationBodyLength) + QChar(0x2026);
    }
    // Services that read markup would otherwise take the item's text (maybe from another computer) as markup.
    return body.toHtmlEscaped();
}

} // namespace

ReminderShell::ReminderShell(settings::CAppSettings& settings, const Clock& clock, std::function<QWidget*()> owner)
    : m_settings(settings)
    , m_clock(clock)
    , m_owner(std::move(owner))
{
    // One tick every period at most: an idle program does not wake the CPU more often.
    m_timer.setTimerType(Qt::CoarseTimer);
    m_soon.setSingleShot(true);
    // Zero still goes through the event loop, so the check never runs inside the caller of
    // checkSoon().
    m_soon.setInterval(0);
}

// Defined here because the unique_ptr members need the complete QMediaPlayer and QAudioOutput to
// delete them.
ReminderShell::~ReminderShell() = default;

void ReminderShell::drive(reminders::CReminderQueue& queue)
{
    m_queue = &queue;
    // The lambdas hold a reference, so the queue must outlive the ticks. Call drive() once: each
    // call adds another pair of connections.
    connect(&m_timer, &QTimer::timeout, this, [&queue] { queue.onTick(); });
    connect(&m_soon, &QTimer::timeout, this, [&queue] { queue.onTick(); });
}

void ReminderShell::checkSoon()
{
    // Several requests before the program is idle make one check.
    if (!m_soon.isActive()) {
        m_soon.start();
    }
}

void ReminderShell::useNotifications(const QDBusConnection& bus)
{
    m_notification = std::make_unique<ReminderNotification>(bus);
    // The notification's buttons answer as the dialog's do, so the dialog closes and answers once.
    connect(m_notification.get(), &ReminderNotification::snoozeChosen, this, [this] {
        if (m_dialog) {
            m_dialog->snooze();
        }
    });
    connect(m_notification.get(), &ReminderNotification::dismissChosen, this, [this] {
        if (m_dialog) {
            m_dialog->dismiss();
        }
    });
    connect(m_notification.get(), &ReminderNotification::clicked, this, [this] {
        if (m_dialog) {
            m_dialog->showToUser();
        }
    });
}

void ReminderShell::answer(const reminders::DialogOutcome& outcome)
{
    if (m_queue != nullptr) {
        m_queue->answer(outcome);
    }
}

QWidget* ReminderShell::openDialog() const
{
    return m_dialog;
}

void ReminderShell::start(std::uint32_t milliseconds)
{
    m_timer.start(static_cast<int>(milliseconds));
}

void ReminderShell::playSound(const std::string& soundFile)
{
    const QString path = toQString(soundFile);
    if (path.isEmpty() || !QFileInfo(path).isReadable()) {
        QApplication::beep();
        return;
    }
    // Made at the first playable sound and then kept, so the error handler is connected once.
    if (!m_player) {
        m_player = std::make_unique<QMediaPlayer>();
        m_output = std::make_unique<QAudioOutput>();
        m_player->setAudioOutput(m_output.get());
        // A file that cannot be played falls back to the beep, without a message.
        connect(m_player.get(), &QMediaPlayer::errorOccurred, this, [] { QApplication::beep(); });
    }
    // Goes back to the beginning, so a file that is still playing starts over.
    m_player->stop();
    m_player->setSource(QUrl::fromLocalFile(path));
    m_player->play();
}

void ReminderShell::mailItem(const std::string& group, const model::CToDoItem& item)
{
    if (onMail) {
        onMail(group, item);
    }
}

void ReminderShell::flashNote(const std::string& group, std::uint32_t id)
{
    if (onFlashNote) {
        onFlashNote(group, id);
    }
}

void ReminderShell::presentReminder(const std::string& group, const model::CToDoItem& item)
{
    if (presenter) {
        presenter(group, item);
        return;
    }
    auto* dialog =
        new CReminderDlg(item, m_settings, m_clock, m_owner ? m_owner() : nullptr, static_cast<bool>(onModifyItem));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Whatever closes the dialog (a button, Escape, the window manager) answers exactly once.
    connect(dialog, &QDialog::finished, this, [this, dialog] {
        if (m_notification) {
            m_notification->withdraw();
        }
        answer(dialog->outcome());
    });
    m_dialog = dialog;
    dialog->present();
    if (m_notification && m_settings.get<settings::Setting::DesktopNotifications>()) {
        m_notification->post(toQString(item.title), notificationBody(item));
    }
}

void ReminderShell::modifyItem(const std::string& group, std::uint32_t id)
{
    if (onModifyItem) {
        onModifyItem(group, id);
    }
}

} // namespace quorvalen::gui

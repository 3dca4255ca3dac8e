/*
 * Lets the user pick a reminder sound, try it out and turn desktop notifications on, then stores
 * both. One setting carries both the sound's check box and its path: an empty path means no sound.
 * initialise() fills the controls from the settings, enableControls() works out from the box and
 * the path which of them can be used, and write() puts the values back. Browse and Play work on
 * the path shown, so a new choice reaches the settings through write() and not before.
 */
#include "gui/preferences/PrefReminderPage.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSoundEffect>
#include <QUrl>
#include <QVBoxLayout>

#include "core/settings/AppSettings.h"
#include "gui/common/QtConvert.h"

namespace quorvalen::gui {

namespace {

QString askSoundFile(const QString& current, QWidget* parent)
{
    // With /srv/sounds/ding.wav the dialog opens in /srv/sounds; an empty path passes an empty
    // folder, which leaves the starting place to Qt.
    const QString folder = current.isEmpty() ? QString() : QFileInfo(current).absolutePath();
    return QFileDialog::getOpenFileName(
        parent, QStringLiteral("Reminder Sound"), folder, QStringLiteral("Sound Files (*.wav);;All Files (*)"));
}

} // namespace

CPrefReminderPage::CPrefReminderPage(settings::CAppSettings& settings, QWidget* parent)
    : CPrefPage(settings, help::ReminderPreferences, parent)
    , m_fileChooser(askSoundFile)
{
    setWindowTitle(QStringLiteral("Reminders"));
    m_playSound = namedCheck(QStringLiteral("&Play this sound for reminders"), QStringLiteral("playSound"));
    m_path = new QLineEdit;
    m_path->setObjectName(QStringLiteral("path"));
    m_path->setReadOnly(true);
    m_browse = pageButton(QStringLiteral("&Browse..."), QStringLiteral("browse"));
    m_play = pageButton(QStringLiteral("Pla&y"), QStringLiteral("play"));
    m_play->setIcon(QIcon::fromTheme(QStringLiteral("media-playback-start")));

    auto* sound = new QGroupBox(QStringLiteral("Sound"));
    auto* soundLayout = new QVBoxLayout(sound);
    soundLayout->addWidget(m_playSound);
    // The path on a line of its own, so that most of it shows.
    soundLayout->addWidget(m_path);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_browse);
    buttons->addWidget(m_play);
    soundLayout->addLayout(buttons);

    m_notify =
        namedCheck(QStringLiteral("Also show reminders in the desktop's &notifications"), QStringLiteral("notify"));
    m_notify->setToolTip(QStringLiteral("With Snooze and Dismiss, where the desktop has a notification service"));
    auto* desktop = new QGroupBox(QStringLiteral("Notifications"));
    auto* desktopLayout = new QVBoxLayout(desktop);
    desktopLayout->addWidget(m_notify);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(sound);
    layout->addWidget(desktop);
    layout->addStretch(1);

    watch(m_playSound);
    watch(m_notify);
    // toggled also follows setChecked(), which clicked does not, so the buttons stay right when
    // the page is filled by code.
    connect(m_playSound, &QCheckBox::toggled, this, &CPrefReminderPage::enableControls);
    connect(m_path, &QLineEdit::textChanged, this, &CPrefReminderPage::enableControls);
    connect(m_browse, &QPushButton::clicked, this, &CPrefReminderPage::browse);
    connect(m_play, &QPushButton::clicked, this, &CPrefReminderPage::play);
    enableControls();
}

// Defined here because destroying m_effect needs the complete QSoundEffect, which the header only
// declares.
CPrefReminderPage::~CPrefReminderPage() = default;

void CPrefReminderPage::initialise()
{
    const QString path = toQString(settings().get<settings::Setting::ReminderSound>());
    m_path->setText(path);
    m_path->setToolTip(path);
    m_playSound->setChecked(!path.isEmpty());
    m_notify->setChecked(settings().get<settings::Setting::DesktopNotifications>());
    enableControls();
}

void CPrefReminderPage::enableControls()
{
    const bool on = m_playSound->isChecked();
    m_path->setEnabled(on);
    m_browse->setEnabled(on);
    m_play->setEnabled(on && !m_path->text().isEmpty());
}

void CPrefReminderPage::browse()
{
    // The dialog runs its own loop: the page may be gone after it, so it runs from a copy.
    const QPointer<CPrefReminderPage> self(this);
    const FileChooser chooser = m_fileChooser;
    const QString chosen = chooser ? chooser(m_path->text(), this) : QString();
    if (self.isNull() || chosen.isEmpty()) {
        return;
    }
    m_path->setText(chosen);
    m_path->setToolTip(chosen);
    // The path edit is not watched and setText() is no user edit, so the change has to be marked
    // here for Apply to be enabled.
    setModified(true);
}

void CPrefReminderPage::play()
{
    // Replacing the effect destroys the previous one, and its connection with it, so a second
    // click starts afresh.
    m_effect = std::make_unique<QSoundEffect>();
    // A file the sound player cannot read still answers, with the desktop's beep.
    connect(m_effect.get(), &QSoundEffect::statusChanged, this, [effect = m_effect.get()] {
        if (effect->status() == QSoundEffect::Error) {
            QApplication::beep();
        }
    });
    // The source comes after the connect, so that a loading error is not missed.
    m_effect->setSource(QUrl::fromLocalFile(m_path->text()));
    m_effect->play();
}

bool CPrefReminderPage::write()
{
    // Clearing the box stores an empty path, so the file name is not kept: the next sheet shows
    // the box clear and no path. A ticked box without a path ends the same way.
    settings().set<settings::Setting::ReminderSound>(m_playSound->isChecked() ? toStdString(m_path->text())
                                                                              : std::string());
    settings().set<settings::Setting::DesktopNotifications>(m_notify->isChecked());
    return true;
}

} // namespace quorvalen::gui

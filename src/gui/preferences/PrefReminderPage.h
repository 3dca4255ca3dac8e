#pragma once

#include <functional>
#include <memory>

#include <QString>

#include "gui/preferences/PrefPage.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QSoundEffect;

namespace quorvalen::gui {

// "Reminders": the sound file played when a reminder fires, chosen with a file dialog and tried
// out with Play, and whether reminders also show in the desktop's notifications.
class CPrefReminderPage final : public CPrefPage
{
    Q_OBJECT

public:
    // Asks for a sound file starting at the given path; empty when cancelled.
    using FileChooser = std::function<QString(const QString& current, QWidget* parent)>;

    explicit CPrefReminderPage(settings::CAppSettings& settings, QWidget* parent = nullptr);
    ~CPrefReminderPage() override;

    bool write() override;

    // Replaces the desktop's file dialog behind "Browse...".
    void setFileChooser(FileChooser chooser) { m_fileChooser = std::move(chooser); }

protected:
    void initialise() override;

private:
    void enableControls();
    void browse();
    void play();

    FileChooser m_fileChooser;
    QCheckBox* m_playSound = nullptr;
    QCheckBox* m_notify = nullptr;
    QLineEdit* m_path = nullptr;
    QPushButton* m_browse = nullptr;
    QPushButton* m_play = nullptr;
    std::unique_ptr<QSoundEffect> m_effect;
};

} // namespace quorvalen::gui

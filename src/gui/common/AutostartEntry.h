#pragma once

#include <QString>

namespace quorvalen::gui {

// The program's XDG autostart entry ($XDG_CONFIG_HOME/autostart/quorvalen.desktop), which makes
// the desktop start it at login so that reminders fire after a reboot.
class AutostartEntry
{
public:
    // program: what the entry starts (an absolute path); folder: where the entry lives, empty for
    // the user's autostart folder.
    explicit AutostartEntry(QString program, QString folder = {});

    [[nodiscard]] QString filePath() const;
    // True while the entry exists and is not hidden.
    [[nodiscard]] bool enabled() const;
    // Writes or removes the entry; false when the file could not be written or removed.
    bool setEnabled(bool on) const;

private:
    QString m_program;
    QString m_folder;
};

} // namespace quorvalen::gui

#pragma once

#include <string>
#include <vector>

#include <QDialog>

#include "core/base/Clock.h"
#include "core/model/ToDoItem.h"
#include "core/reminders/ReminderActions.h"
#include "core/reminders/SnoozeChoices.h"

class QComboBox;
class QPlainTextEdit;
class QPushButton;

namespace quorvalen::settings {
class CAppSettings;
}

namespace quorvalen::gui {

// The dialog of a firing reminder: shows the item and lets the user dismiss it, snooze it, open
// the item or delete it. It only reports the choice; the reminder queue carries it out.
class CReminderDlg final : public QDialog
{
    Q_OBJECT

public:
    CReminderDlg(const model::CToDoItem& item,
                 settings::CAppSettings& settings,
                 const Clock& clock,
                 QWidget* parent = nullptr,
                 bool canModify = true);

    [[nodiscard]] reminders::DialogOutcome outcome() const { return m_outcome; }
    [[nodiscard]] QComboBox* snoozeList() const { return m_snoozeList; }

    // Shows the dialog modally, brought to the user's attention even when the main window is
    // hidden, and returns the choice.
    reminders::DialogOutcome run();
    // The same without waiting: the choice is known when finished() is emitted.
    void present();
    // The Snooze and Dismiss buttons, for answers given elsewhere (the desktop's notification).
    void snooze();
    void dismiss() { finish(reminders::DialogResult::Dismissed); }
    // Brings the waiting dialog back in front of the user.
    void showToUser();

private:
    void finish(reminders::DialogResult result);

    settings::CAppSettings& m_settings;
    const Clock& m_clock;
    std::vector<reminders::SnoozeChoice> m_choices;
    QComboBox* m_snoozeList = nullptr;
    QPlainTextEdit* m_message = nullptr;
    reminders::DialogOutcome m_outcome;
};

} // namespace quorvalen::gui

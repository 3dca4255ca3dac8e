#pragma once

#include <QString>

#include "gui/dialogs/ToDoPropertyPage.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quorvalen::gui {

// The Reminder page of the item sheet: how and when the item reminds, whether it repeats, and
// the defaults new items start with.
class CNewItemReminderPage final : public CToDoPropertyPage
{
    Q_OBJECT

public:
    explicit CNewItemReminderPage(QWidget* parent = nullptr);

    void attachToSheet(CNewItemSheet& sheet) override;
    void apply(model::CToDoItem& item) override;
    [[nodiscard]] help::Topic helpTopic() const override { return help::ItemReminderPage; }

protected:
    void initialise() override;
    void pageShown() override;

private:
    QWidget* makeActionsBox();
    QWidget* makeRepeatBox();
    void initialiseFromItem();
    void initialiseFromDefaults();
    void updateEnabling();
    void onMinutesChanged(const QString& text);
    void storeDefaults();
    [[nodiscard]] bool remindOn() const;

    CNewItemSheet* m_sheet = nullptr;
    QString m_shownMinutes; // an edited item keeps its exact lead while this is unchanged
    QString m_shownAddress; // the stored recipient keeps its bytes while this is unchanged
    bool m_hasDue = false;  // as of the last showing
    QLabel* m_reminderTime = nullptr;
    QCheckBox* m_remind = nullptr;
    QCheckBox* m_playSound = nullptr;
    QCheckBox* m_messageBox = nullptr;
    QCheckBox* m_showNote = nullptr;
    QCheckBox* m_email = nullptr;
    QLineEdit* m_address = nullptr;
    QCheckBox* m_repeat = nullptr;
    QButtonGroup* m_repeatKinds = nullptr;
    QLineEdit* m_minutes = nullptr;
    QLabel* m_minutesLabel = nullptr;
    QPushButton* m_setDefault = nullptr;
};

} // namespace quorvalen::gui

#pragma once

#include <optional>

#include "core/base/Types.h"
#include "core/settings/AppSettings.h"
#include "gui/dialogs/ToDoPropertyPage.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTimeEdit;

namespace quorvalen::gui {

// The Details page of the item sheet: due date and time, priority, note and QuickList, and the
// defaults new items start with.
class CNewItemAdvancedPage final : public CToDoPropertyPage
{
    Q_OBJECT

public:
    explicit CNewItemAdvancedPage(QWidget* parent = nullptr);

    void attachToSheet(CNewItemSheet& sheet) override;
    void apply(model::CToDoItem& item) override;
    [[nodiscard]] help::Topic helpTopic() const override { return help::ItemDetailsPage; }

    // The due time the page shows now; nothing while "Has Due By Time" is off.
    [[nodiscard]] std::optional<Time> dueTime() const;

protected:
    void initialise() override;

private:
    QWidget* makeDueBox();
    QWidget* makeOptionsBox();
    void showDueTime(Time due);
    void updateEnabling();
    void onSpecifyTimeToggled(bool on);
    void storeDefaults();

    CNewItemSheet* m_sheet = nullptr;
    settings::ItemDefaults m_defaults;
    Time m_storedDue = 0; // the edited item's due time, kept while the pickers still show it
    QCheckBox* m_hasDueBy = nullptr;
    QLabel* m_dateLabel = nullptr;
    QDateEdit* m_date = nullptr;
    QCheckBox* m_specifyTime = nullptr;
    QTimeEdit* m_time = nullptr;
    QComboBox* m_priority = nullptr;
    QCheckBox* m_showNote = nullptr;
    QCheckBox* m_quickList = nullptr;
    QPushButton* m_setDefault = nullptr;
};

} // namespace quorvalen::gui

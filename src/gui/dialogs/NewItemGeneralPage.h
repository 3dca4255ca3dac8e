#pragma once

#include <optional>
#include <string>

#include <QString>

#include "gui/dialogs/ToDoPropertyPage.h"

class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace quorvalen::gui {

// The General page of the item sheet: the item's title and message and the group it goes to.
class CNewItemGeneralPage final : public CToDoPropertyPage
{
    Q_OBJECT

public:
    explicit CNewItemGeneralPage(QWidget* parent = nullptr);

    void attachToSheet(CNewItemSheet& sheet) override;
    void apply(model::CToDoItem& item) override;
    [[nodiscard]] help::Topic helpTopic() const override { return help::ItemGeneralPage; }

    [[nodiscard]] bool titleEmpty() const;
    // The group chosen in the combo; nothing when no entry is selected.
    [[nodiscard]] std::optional<std::string> chosenGroup() const;

protected:
    void initialise() override;

private:
    void onTitleChanged(const QString& text);

    CNewItemSheet* m_sheet = nullptr;
    QLineEdit* m_title = nullptr;
    QPlainTextEdit* m_message = nullptr;
    QComboBox* m_group = nullptr;
    // What the fields showed at first, so unchanged texts keep their stored bytes.
    QString m_shownTitle;
    QString m_shownMessage;
};

} // namespace quorvalen::gui

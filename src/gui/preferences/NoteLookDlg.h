#pragma once

#include <QDialog>

#include "core/model/ToDoItem.h"

class QDialogButtonBox;

namespace quorvalen::settings {
class CAppSettings;
}

namespace quorvalen::gui {

class CNoteLookPage;

// "Note Colors and Font": the note look page on its own, editing the look new notes get.
class CNoteLookDlg final : public QDialog
{
    Q_OBJECT

public:
    explicit CNoteLookDlg(settings::CAppSettings& settings, QWidget* parent = nullptr);

    void setLook(const model::NoteDefaults& look);
    // What the page shows, once the dialog was accepted.
    [[nodiscard]] const model::NoteDefaults& look() const;

    [[nodiscard]] CNoteLookPage& page() const { return *m_page; }
    [[nodiscard]] QDialogButtonBox& buttons() const { return *m_buttons; }

    void accept() override;

private:
    CNoteLookPage* m_page = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
};

} // namespace quorvalen::gui

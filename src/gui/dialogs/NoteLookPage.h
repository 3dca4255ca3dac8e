#pragma once

#include "gui/dialogs/ToDoPropertyPage.h"

class QLabel;

namespace quorvalen::gui {

// The Note page of the item sheet: shows the colours and font the item's note is drawn with.
// It only shows them; choosing them is not offered here yet, so it writes nothing.
class CNoteLookPage final : public CToDoPropertyPage
{
    Q_OBJECT

public:
    explicit CNoteLookPage(QWidget* parent = nullptr);

    void attachToSheet(CNewItemSheet& sheet) override;
    void apply(model::CToDoItem& item) override;

protected:
    void initialise() override;

private:
    CNewItemSheet* m_sheet = nullptr;
    QLabel* m_backgroundSwatch = nullptr;
    QLabel* m_background = nullptr;
    QLabel* m_textSwatch = nullptr;
    QLabel* m_text = nullptr;
    QLabel* m_font = nullptr;
    QLabel* m_sample = nullptr;
};

} // namespace quorvalen::gui

#pragma once

#include <QTimeEdit>

namespace quorvalen::gui {

// A time editor that takes what people type: "A" or "P" in the AM/PM part switches the half of
// the day at once (the plain editor waits for the whole "PM"), and a half-typed hour ("1" of
// "10") is taken when the editor is left or Return is pressed.
class TimeEdit final : public QTimeEdit
{
    Q_OBJECT

public:
    using QTimeEdit::QTimeEdit;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

} // namespace quorvalen::gui

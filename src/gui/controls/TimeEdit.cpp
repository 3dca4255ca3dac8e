/*
 * Settles typed input early: A or P switches the half of the day, and Return or leaving the field
 * commits half-typed text.
 */
#include "gui/controls/TimeEdit.h"

#include <QKeyEvent>

namespace quorvalen::gui {

namespace {

constexpr int HalfDaySeconds = 12 * 3600;

} // namespace

void TimeEdit::keyPressEvent(QKeyEvent* event)
{
    const bool amPm = currentSection() == QDateTimeEdit::AmPmSection;
    const int key = event->key();
    if (amPm && (key == Qt::Key_A || key == Qt::Key_P) && !isReadOnly()) {
        const bool wantPm = key == Qt::Key_P;
        const QTime shown = time();
        if ((shown.hour() >= 12) != wantPm) {
            // 14:30 with A becomes 02:30. The check above keeps the shift from crossing midnight.
            setTime(shown.addSecs(wantPm ? HalfDaySeconds : -HalfDaySeconds));
        }
        // Keeps the AM/PM part selected, so another A or P works straight away.
        setSelectedSection(QDateTimeEdit::AmPmSection);
        event->accept();
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        interpretText(); // before the dialog's default button reads the time
    }
    QTimeEdit::keyPressEvent(event);
}

void TimeEdit::focusOutEvent(QFocusEvent* event)
{
    interpretText();
    QTimeEdit::focusOutEvent(event);
}

} // namespace quorvalen::gui

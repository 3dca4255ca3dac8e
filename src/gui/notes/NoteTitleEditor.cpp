#include "gui/notes/NoteTitleEditor.h"

#include <QKeyEvent>

#include "core/base/Text.h"
#include "gui/common/QtConvert.h"

namespace quorvalen::gui {

NoteTitleEditor::NoteTitleEditor(const QString& title, QWidget* parent)
    : QLineEdit(title, parent)
    , m_oldTitle(title)
{
    setFrame(false);
    setObjectName(QStringLiteral("titleEditor"));
    selectAll();
}

void NoteTitleEditor::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        // Spaces alone are no title: the old one comes back, ready to be typed over.
        if (isBlank(toStdString(text()))) {
            setText(m_oldTitle);
            selectAll();
            return;
        }
        finish(true);
        return;
    case Qt::Key_Escape:
        event->accept();
        finish(false);
        return;
    default:
        QLineEdit::keyPressEvent(event);
    }
}

void NoteTitleEditor::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // The editor's own context menu takes the focus for a moment; that is not leaving.
    if (event->reason() != Qt::PopupFocusReason) {
        finish(true);
    }
}

void NoteTitleEditor::finish(bool commit)
{
    if (m_finished) {
        return;
    }
    // Set before the signal and hide(), since both can take the focus away: the focus-out that
    // follows would otherwise commit a second time, or commit after Escape.
    m_finished = true;
    if (commit) {
        emit committed(text());
    }
    hide();
    deleteLater();
}

} // namespace quorvalen::gui

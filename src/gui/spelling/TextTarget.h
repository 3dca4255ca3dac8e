#pragma once

#include <functional>

#include <QRect>
#include <QTextCursor>
#include <QTextDocument>

namespace quorvalen::gui {

// An edit as the spelling check works on it, whether a QPlainTextEdit or a QTextEdit: its
// document, its cursor, and where on the screen the cursor is.
struct TextTarget
{
    QTextDocument* document = nullptr;
    std::function<QTextCursor()> cursor;
    std::function<void(const QTextCursor&)> setCursor;
    std::function<QRect()> cursorOnScreen;

    template <class Edit>
    static TextTarget of(Edit& edit)
    {
        return {edit.document(),
                [&edit] { return edit.textCursor(); },
                [&edit](const QTextCursor& cursor) { edit.setTextCursor(cursor); },
                [&edit] {
                    const QRect rect = edit.cursorRect();
                    return QRect(edit.viewport()->mapToGlobal(rect.topLeft()), rect.size());
                }};
    }
};

} // namespace quorvalen::gui

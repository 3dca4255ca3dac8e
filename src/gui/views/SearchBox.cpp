#include "gui/views/SearchBox.h"

#include <QKeyEvent>

namespace quorvalen::gui {

SearchBox::SearchBox(QWidget* parent)
    : QLineEdit(parent)
{
    setObjectName(QStringLiteral("searchBox"));
    setPlaceholderText(QStringLiteral("Search items (Ctrl+F)"));
    setClearButtonEnabled(true);
    setMaximumWidth(260);
    setToolTip(QStringLiteral("Search (Ctrl+F)"));
    // Reached by Ctrl+F or a click; Tab keeps going round the tree and the right pane.
    setFocusPolicy(Qt::ClickFocus);
    setWhatsThis(QStringLiteral("Type words to list the items of every group whose title or message holds them all, "
                                "in any letter case, with or without accents. Escape ends the search."));
    m_pause.setSingleShot(true);
    m_pause.setInterval(PauseMs);
    connect(&m_pause, &QTimer::timeout, this, &SearchBox::report);
    connect(this, &QLineEdit::textEdited, &m_pause, qOverload<>(&QTimer::start));
    // The clear button empties the field without an edit of the user's own.
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text.isEmpty()) {
            report();
        }
    });
}

void SearchBox::focusForTyping()
{
    setFocus(Qt::ShortcutFocusReason);
    selectAll();
}

void SearchBox::clearQuietly()
{
    m_pause.stop();
    m_reported.clear();
    const QSignalBlocker quiet(this);
    clear();
}

void SearchBox::report()
{
    m_pause.stop();
    if (text() == m_reported) {
        return;
    }
    m_reported = text();
    emit searchChanged(m_reported);
}

void SearchBox::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        clear();
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Down:
        report(); // no wait for the pause
        emit resultsWanted();
        event->accept();
        return;
    default:
        QLineEdit::keyPressEvent(event);
    }
}

} // namespace quorvalen::gui

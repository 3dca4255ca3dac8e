#pragma once

#include <QAbstractButton>

#include "gui/notes/NoteGlyphs.h"

namespace quorvalen::gui {

// A flat caption button of a note: its glyph in the note's text colour on the note's background,
// with a soft round highlight under the mouse and while pressed.
class NoteButton final : public QAbstractButton
{
    Q_OBJECT

public:
    NoteButton(NoteGlyph glyph, QWidget* parent);

    void setColours(const QColor& background, const QColor& glyph);
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    NoteGlyph m_glyph;
    QColor m_background;
    QColor m_glyphColour;
    bool m_hovered = false;
};

} // namespace quorvalen::gui

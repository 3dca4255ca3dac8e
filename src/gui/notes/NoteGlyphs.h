#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace quorvalen::gui {

// The small pictures of a note's caption, drawn as paths so that they stay crisp at every scale
// and take the note's own text colour.
enum class NoteGlyph
{
    Close, // a cross
    Look,  // a painter's palette
    Bell,  // the reminder bell
};

void paintNoteGlyph(QPainter& painter, NoteGlyph glyph, const QRectF& box, const QColor& colour);

} // namespace quorvalen::gui

/*
 * Draws a flat square button by hand: the background first, then a faint highlight if needed, then
 * the glyph on top. Mouse enter and leave only flip the hover flag and ask for a repaint, so
 * paintEvent alone decides the look from the stored colours and the button's state.
 */
#include "gui/notes/NoteButton.h"

#include <QPainter>

namespace quorvalen::gui {

NoteButton::NoteButton(NoteGlyph glyph, QWidget* parent)
    : QAbstractButton(parent)
    , m_glyph(glyph)
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
}

void NoteButton::setColours(const QColor& background, const QColor& glyph)
{
    m_background = background;
    m_glyphColour = glyph;
    update();
}

QSize NoteButton::sizeHint() const
{
    return {18, 18};
}

void NoteButton::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_background);
    // One pixel stays free on each side, so the 18 by 18 size hint leaves a 16 by 16 box.
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -1);
    if (m_hovered || isDown()) {
        QColor ring = m_glyphColour;
        ring.setAlphaF(isDown() ? 0.28F : 0.16F);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ring);
        // The shorter side makes a centred square, so a stretched button does not distort its
        // picture.
        const qreal side = qMin(box.width(), box.height());
        painter.drawRoundedRect(QRectF(box.center().x() - side / 2, box.center().y() - side / 2, side, side), 4, 4);
    }
    const qreal side = qMin(box.width(), box.height());
    paintNoteGlyph(
        painter, m_glyph, QRectF(box.center().x() - side / 2, box.center().y() - side / 2, side, side), m_glyphColour);
}

void NoteButton::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void NoteButton::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

} // namespace quorvalen::gui

/*
 * Draws each caption picture from fractions of the given box, so one set of proportions serves
 * every size. paintNoteGlyph chooses the picture and guards the painter's state around it; the
 * helpers set pen and brush freely and rely on that.
 */
#include "gui/notes/NoteGlyphs.h"

#include <QPainter>
#include <QPainterPath>

namespace quorvalen::gui {

namespace {

void paintCross(QPainter& painter, const QRectF& box, const QColor& colour)
{
    // In a box 16 wide the inset is 4.8, which leaves a cross 6.4 across; its pen is 16 / 11,
    // about 1.45, and never gets thinner than 1.4.
    const qreal inset = box.width() * 0.3;
    const QRectF cross = box.adjusted(inset, inset, -inset, -inset);
    painter.setPen(QPen(colour, qMax(1.4, box.width() / 11.0), Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(cross.topLeft(), cross.bottomRight());
    painter.drawLine(cross.topRight(), cross.bottomLeft());
}

void paintPalette(QPainter& painter, const QRectF& box, const QColor& colour)
{
    const qreal size = box.width() * 0.64;
    const QRectF disc(box.center().x() - size / 2, box.center().y() - size / 2, size, size);
    QPainterPath palette;
    palette.addEllipse(disc);
    // The thumb hole at the lower right.
    QPainterPath hole;
    const qreal holeSize = size * 0.28;
    // The hole spans about 0.57 to 0.85 of the disc's size on both axes, which keeps it wholly
    // inside the circle.
    hole.addEllipse(QRectF(disc.right() - holeSize * 1.55, disc.bottom() - holeSize * 1.55, holeSize, holeSize));
    painter.setPen(QPen(colour, qMax(1.2, box.width() / 13.0)));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(palette.subtracted(hole));
    painter.drawEllipse(hole.boundingRect());
    // Three paint spots.
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    const qreal spot = size * 0.16;
    // These fractions give each spot's top left corner, not its centre: the first covers 0.30 to
    // 0.46 of the disc both ways.
    for (const QPointF& at : {QPointF(0.30, 0.30), QPointF(0.58, 0.24), QPointF(0.26, 0.60)}) {
        painter.drawEllipse(QRectF(disc.left() + at.x() * size, disc.top() + at.y() * size, spot, spot));
    }
}

void paintBell(QPainter& painter, const QRectF& box, const QColor& colour)
{
    const qreal w = box.width();
    const qreal h = box.height();
    const QPointF o = box.topLeft();
    // Maps fractions of the box to painter coordinates, so at(0.5, 0.16) is the middle of the top
    // edge of the bell.
    const auto at = [&](qreal x, qreal y) {
        return QPointF(o.x() + x * w, o.y() + y * h);
    };
    QPainterPath bell;
    bell.moveTo(at(0.5, 0.16));
    bell.cubicTo(at(0.28, 0.16), at(0.27, 0.36), at(0.27, 0.5));
    bell.lineTo(at(0.25, 0.66));
    bell.lineTo(at(0.16, 0.76));
    bell.lineTo(at(0.84, 0.76));
    bell.lineTo(at(0.75, 0.66));
    bell.lineTo(at(0.73, 0.5));
    bell.cubicTo(at(0.73, 0.36), at(0.72, 0.16), at(0.5, 0.16));
    bell.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPath(bell);
    painter.drawEllipse(QRectF(at(0.41, 0.8), at(0.59, 0.92)));
    painter.drawEllipse(QRectF(at(0.45, 0.08), at(0.55, 0.2)));
}

} // namespace

void paintNoteGlyph(QPainter& painter, NoteGlyph glyph, const QRectF& box, const QColor& colour)
{
    // Pen, brush and render hint are put back at the end, so a caller can go on drawing with its
    // own.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    switch (glyph) {
    case NoteGlyph::Close:
        paintCross(painter, box, colour);
        break;
    case NoteGlyph::Look:
        paintPalette(painter, box, colour);
        break;
    case NoteGlyph::Bell:
        paintBell(painter, box, colour);
        break;
    }
    painter.restore();
}

} // namespace quorvalen::gui

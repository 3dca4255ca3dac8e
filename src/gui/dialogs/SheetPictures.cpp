#include "gui/dialogs/SheetPictures.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include "gui/common/ItemIcons.h"

namespace quorvalen::gui {

namespace {

constexpr int PictureSize = 16;

void paintArrow(QPainter& p, bool up, const QColor& colour)
{
    const QPolygonF arrow = up ? QPolygonF({QPointF(6, 1),
                                            QPointF(11, 7),
                                            QPointF(8, 7),
                                            QPointF(8, 11),
                                            QPointF(4, 11),
                                            QPointF(4, 7),
                                            QPointF(1, 7)})
                               : QPolygonF({QPointF(6, 11),
                                            QPointF(11, 5),
                                            QPointF(8, 5),
                                            QPointF(8, 1),
                                            QPointF(4, 1),
                                            QPointF(4, 5),
                                            QPointF(1, 5)});
    p.setPen(QPen(colour.darker(150), 1));
    p.setBrush(colour);
    p.drawPolygon(arrow);
}

} // namespace

QIcon priorityIcon(std::int32_t priority)
{
    return QIcon(paintedPixmap(PriorityIconSize, [priority](QPainter& p) {
        switch (priority) {
        case 1:
            paintArrow(p, false, QColor(40, 110, 220));
            break;
        case 3:
            paintArrow(p, true, QColor(220, 40, 40));
            break;
        default:
            p.setPen(QPen(QColor(20, 120, 20), 1));
            p.setBrush(QColor(60, 190, 60));
            p.drawEllipse(QRectF(2.5, 2.5, 7, 7));
            break;
        }
    }));
}

QPixmap notePicture()
{
    return paintedPixmap(PictureSize, [](QPainter& p) {
        QPainterPath sheet;
        sheet.moveTo(2.5, 2.5);
        sheet.lineTo(13.5, 2.5);
        sheet.lineTo(13.5, 10.5);
        sheet.lineTo(10.5, 13.5);
        sheet.lineTo(2.5, 13.5);
        sheet.closeSubpath();
        p.setPen(QPen(QColor(120, 120, 120), 1));
        p.setBrush(Qt::white);
        p.drawPath(sheet);
        p.setPen(QPen(QColor(170, 170, 170), 1));
        for (const double y : {5.5, 8.0}) {
            p.drawLine(QPointF(4.5, y), QPointF(11.5, y));
        }
    });
}

QPixmap quickListPicture()
{
    return paintedPixmap(PictureSize, [](QPainter& p) {
        p.setPen(QPen(QColor(110, 110, 110), 1));
        for (const double y : {3.5, 7.5, 11.5}) {
            p.drawLine(QPointF(7.5, y), QPointF(14.5, y));
        }
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(220, 30, 30));
        for (const double y : {2.0, 6.0, 10.0}) {
            p.drawEllipse(QRectF(2, y, 3, 3));
        }
    });
}

QPixmap reminderPicture()
{
    return paintedPixmap(PictureSize, [](QPainter& p) {
        p.setPen(QPen(QColor(90, 90, 90), 1.2));
        p.setBrush(QColor(230, 60, 60));
        p.drawEllipse(QRectF(1.5, 1.5, 4, 4));
        p.drawEllipse(QRectF(10.5, 1.5, 4, 4));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(2.5, 3.5, 11, 11));
        p.drawLine(QPointF(8, 9), QPointF(8, 5.5));
        p.drawLine(QPointF(8, 9), QPointF(10.5, 10.5));
    });
}

} // namespace quorvalen::gui

#include "gui/common/ItemIcons.h"

#include <cmath>

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace quorvalen::gui {

namespace {

using Painter = void (*)(QPainter&);

void paintSheet(QPainter& p)
{
    p.setPen(QPen(QColor(110, 110, 110), 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(3.5, 1.5, 10, 13));
    p.setPen(QPen(QColor(150, 150, 150), 1));
    for (int y = 5; y <= 11; y += 3) {
        p.drawLine(QPointF(5.5, y + 0.5), QPointF(11.5, y + 0.5));
    }
}

void paintNote(QPainter& p)
{
    QPainterPath path;
    path.moveTo(2.5, 2.5);
    path.lineTo(13.5, 2.5);
    path.lineTo(13.5, 10.5);
    path.lineTo(10.5, 13.5);
    path.lineTo(2.5, 13.5);
    path.closeSubpath();
    p.setPen(QPen(QColor(170, 140, 0), 1));
    p.setBrush(QColor(255, 230, 80));
    p.drawPath(path);
    p.setBrush(QColor(230, 195, 40));
    p.drawPolygon(QPolygonF({QPointF(13.5, 10.5), QPointF(10.5, 10.5), QPointF(10.5, 13.5)}));
}

void paintStar(QPainter& p)
{
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
        const double radius = (i % 2 == 0) ? 7.0 : 3.0;
        const double angle = -M_PI / 2 + i * M_PI / 5;
        star << QPointF(8 + radius * std::cos(angle), 8.5 + radius * std::sin(angle));
    }
    p.setPen(QPen(QColor(190, 120, 0), 1));
    p.setBrush(QColor(255, 200, 40));
    p.drawPolygon(star);
}

void paintFolder(QPainter& p)
{
    p.setPen(QPen(QColor(160, 110, 30), 1));
    p.setBrush(QColor(240, 190, 90));
    p.drawRect(QRectF(1.5, 4.5, 13, 9));
    p.drawRect(QRectF(1.5, 2.5, 5, 2));
}

// A small red clock in the lower right corner marks an enabled reminder.
void paintReminderBadge(QPainter& p)
{
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(QColor(210, 40, 40));
    p.drawEllipse(QRectF(8.5, 8.5, 7, 7));
    p.setPen(QPen(Qt::white, 1.2));
    p.drawLine(QPointF(12, 12), QPointF(12, 9.8));
    p.drawLine(QPointF(12, 12), QPointF(13.8, 12));
}

QIcon paintedIcon(const std::initializer_list<Painter>& layers)
{
    QIcon icon;
    for (const int scale : {1, 2}) {
        icon.addPixmap(paintedPixmap(16 * scale, [&](QPainter& painter) {
            painter.scale(scale, scale);
            for (const Painter layer : layers) {
                layer(painter);
            }
        }));
    }
    return icon;
}

} // namespace

QPixmap paintedPixmap(int size, const std::function<void(QPainter&)>& paint)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter);
    painter.end();
    return pixmap;
}

QIcon itemIcon(views::ItemIcon icon)
{
    using views::ItemIcon;
    switch (icon) {
    case ItemIcon::Reminder:
        return paintedIcon({paintSheet, paintReminderBadge});
    case ItemIcon::Group:
        return QIcon::fromTheme(QStringLiteral("folder"), paintedIcon({paintFolder}));
    case ItemIcon::NoteShown:
        return paintedIcon({paintNote});
    case ItemIcon::QuickList:
        return paintedIcon({paintStar});
    case ItemIcon::NoteShownReminder:
        return paintedIcon({paintNote, paintReminderBadge});
    case ItemIcon::QuickListReminder:
        return paintedIcon({paintStar, paintReminderBadge});
    case ItemIcon::Plain:
        break;
    }
    return paintedIcon({paintSheet});
}

QIcon doneCircle(bool done)
{
    if (!done) {
        return paintedIcon({[](QPainter& p) {
            p.setPen(QPen(QColor(120, 120, 120), 1.3));
            p.setBrush(Qt::white);
            p.drawEllipse(QRectF(2, 2, 12, 12));
        }});
    }
    return paintedIcon({[](QPainter& p) {
        p.setPen(QPen(QColor(30, 130, 60), 1.3));
        p.setBrush(QColor(60, 170, 90));
        p.drawEllipse(QRectF(2, 2, 12, 12));
        p.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(5, 8.3), QPointF(7.2, 10.5), QPointF(11, 5.8)}));
    }});
}

} // namespace quorvalen::gui

#include "gui/app/FrameIcons.h"

#include <array>
#include <cmath>
#include <numbers>

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "gui/common/CommandIds.h"
#include "gui/common/ItemIcons.h"

namespace quorvalen::gui {

namespace {

// Every picture is drawn on a 24 by 24 grid and scaled to the size asked for.
constexpr double Grid = 24.0;
const QColor Ink(60, 60, 60);
const QColor Paper(250, 250, 250);
const QColor NoteYellow(255, 230, 90);
const QColor Accent(40, 110, 200);
const QColor Green(60, 150, 60);

void plus(QPainter& p, QPointF centre, double half, const QColor& colour)
{
    p.setPen(QPen(colour, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(centre - QPointF(half, 0), centre + QPointF(half, 0));
    p.drawLine(centre - QPointF(0, half), centre + QPointF(0, half));
}

void page(QPainter& p, const QColor& fill)
{
    p.setPen(QPen(Ink, 1.2));
    p.setBrush(fill);
    p.drawRect(QRectF(4.5, 2.5, 14, 19));
}

void save(QPainter& p)
{
    p.setPen(QPen(Ink, 1.2));
    p.setBrush(Accent);
    p.drawRoundedRect(QRectF(3.5, 3.5, 17, 17), 2, 2);
    p.setBrush(Paper);
    p.drawRect(QRectF(7.5, 3.5, 9, 6));
    p.drawRect(QRectF(6.5, 13.5, 11, 7));
}

void print(QPainter& p)
{
    p.setPen(QPen(Ink, 1.2));
    p.setBrush(Paper);
    p.drawRect(QRectF(7.5, 2.5, 9, 7));
    p.setBrush(QColor(170, 170, 170));
    p.drawRoundedRect(QRectF(2.5, 8.5, 19, 9), 2, 2);
    p.setBrush(Paper);
    p.drawRect(QRectF(7.5, 14.5, 9, 7));
}

void addGroup(QPainter& p)
{
    p.setPen(QPen(Ink, 1.2));
    p.setBrush(QColor(240, 200, 90));
    QPainterPath folder;
    folder.moveTo(2.5, 6.5);
    folder.lineTo(9, 6.5);
    folder.lineTo(11, 8.5);
    folder.lineTo(21.5, 8.5);
    folder.lineTo(21.5, 19.5);
    folder.lineTo(2.5, 19.5);
    folder.closeSubpath();
    p.drawPath(folder);
    plus(p, {16, 14}, 3.5, Green);
}

void addItem(QPainter& p)
{
    page(p, Paper);
    p.setPen(QPen(Ink, 1));
    for (double y = 7; y < 13; y += 3) {
        p.drawLine(QPointF(7, y), QPointF(16, y));
    }
    plus(p, {16, 17}, 3.5, Green);
}

void quickList(QPainter& p)
{
    QPainterPath star;
    for (int i = 0; i < 10; ++i) {
        const double radius = i % 2 == 0 ? 10.0 : 4.2;
        const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        const QPointF point(12 + radius * std::cos(angle), 12.5 + radius * std::sin(angle));
        if (i == 0) {
            star.moveTo(point);
        } else {
            star.lineTo(point);
        }
    }
    star.closeSubpath();
    p.setPen(QPen(Ink, 1.2));
    p.setBrush(QColor(250, 200, 40));
    p.drawPath(star);
}

void sendTo(QPainter& p)
{
    p.setPen(QPen(Ink, 1.2));
    p.setBrush(QColor(200, 220, 240));
    p.drawRect(QRectF(2.5, 3.5, 10, 8));
    p.drawRect(QRectF(11.5, 12.5, 10, 8));
    p.setPen(QPen(Accent, 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(15, 5), QPointF(19, 9));
    p.drawLine(QPointF(19, 9), QPointF(19, 5.5));
    p.drawLine(QPointF(19, 9), QPointF(15.5, 9));
}

void find(QPainter& p)
{
    p.setPen(QPen(Ink, 2));
    p.setBrush(QColor(220, 235, 250));
    p.drawEllipse(QPointF(10, 10), 6, 6);
    p.setPen(QPen(Ink, 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(14.5, 14.5), QPointF(20.5, 20.5));
}

void today(QPainter& p)
{
    p.setPen(QPen(Ink, 1.2));
    p.setBrush(Paper);
    p.drawRect(QRectF(3.5, 4.5, 17, 16));
    p.setBrush(QColor(210, 60, 50));
    p.drawRect(QRectF(3.5, 4.5, 17, 4));
    p.setPen(QPen(Green, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(std::array{QPointF(8, 14.5), QPointF(11, 17.5), QPointF(16.5, 11)}.data(), 3);
}

void itemAndNote(QPainter& p)
{
    p.setPen(QPen(Ink, 1.2));
    p.setBrush(NoteYellow);
    QPainterPath note;
    note.moveTo(3.5, 3.5);
    note.lineTo(20.5, 3.5);
    note.lineTo(20.5, 15.5);
    note.lineTo(15.5, 20.5);
    note.lineTo(3.5, 20.5);
    note.closeSubpath();
    p.drawPath(note);
    plus(p, {10.5, 11.5}, 4, Ink);
}

void tile(QPainter& p)
{
    p.setPen(QPen(Ink, 1.2));
    p.setBrush(QColor(200, 200, 200));
    p.drawRoundedRect(QRectF(3.5, 3.5, 17, 17), 3, 3);
}

void drawPicture(QPainter& p, int id)
{
    switch (id) {
    case cmd::AccountSave:
        save(p);
        break;
    case cmd::Print:
        print(p);
        break;
    case cmd::AddGroup:
        addGroup(p);
        break;
    case cmd::AddItem:
        addItem(p);
        break;
    case cmd::AddToQuickList:
        quickList(p);
        break;
    case cmd::SendToComputers:
        sendTo(p);
        break;
    case cmd::FindItems:
        find(p);
        break;
    case cmd::ThingsToDoToday:
        today(p);
        break;
    case cmd::MakeItemAndNote:
        itemAndNote(p);
        break;
    default:
        tile(p);
        break;
    }
}

QPixmap picture(int id, int size)
{
    return paintedPixmap(size, [&](QPainter& painter) {
        painter.scale(size / Grid, size / Grid);
        drawPicture(painter, id);
    });
}

} // namespace

QIcon drawnCommandIcon(int id)
{
    QIcon icon;
    for (const int size : {16, 24, 32, 48}) {
        icon.addPixmap(picture(id, size));
    }
    return icon;
}

} // namespace quorvalen::gui

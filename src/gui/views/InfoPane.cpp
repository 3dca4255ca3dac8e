/*
 * Paints a header strip as an icon with either one large text or four labelled cells, and reports
 * a left click on it. The show methods copy the texts and icon they need and ask for a repaint;
 * painting reads only those copies, so a changed item appears only after showItem is called again.
 * The fonts determine the fixed height, so both are worked out together, at construction and
 * whenever the widget's font changes.
 */
#include "gui/views/InfoPane.h"

#include <algorithm>

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>

#include "core/model/ToDoItem.h"
#include "core/views/ItemDisplay.h"
#include "gui/common/ItemIcons.h"
#include "gui/common/QtConvert.h"

namespace quorvalen::gui {

namespace {

// The icon is drawn from x = 1 and covers 1 to 32, which leaves a pixel free before the text.
constexpr int TextLeft = 34; // right of the icon
constexpr int IconSize = 32;
constexpr QColor Background(90, 90, 90);

// The desktop theme's icon wins; the built-in one is used when the theme has none of that name.
QIcon themeIcon(const char* name, views::ItemIcon fallback)
{
    return QIcon::fromTheme(QLatin1String(name), itemIcon(fallback));
}

} // namespace

CInfoPane::CInfoPane(QWidget* parent)
    : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
    // Qt then does not clear the background first, which holds only as long as paintEvent fills
    // the whole area.
    setAttribute(Qt::WA_OpaquePaintEvent);
    updateFonts();
    showNoAccount();
}

void CInfoPane::updateFonts()
{
    // The desktop's own sans family, at the header's fixed sizes.
    m_valueFont = font();
    m_valueFont.setPointSizeF(9);
    m_valueFont.setBold(false);
    // The other two fonts are copies of the value font, so its size and weight must be set before
    // this point.
    m_labelFont = m_valueFont;
    m_labelFont.setBold(true);
    m_bigFont = m_valueFont;
    m_bigFont.setPointSizeF(18);
    // Measures the fonts just set, so it has to come last.
    setFixedHeight(headerHeight());
}

int CInfoPane::headerHeight() const
{
    // Two lines of the small font and a little air; never less than the big text and the icon need.
    const int twoLines = 2 * QFontMetrics(m_valueFont).height() + 5;
    const int bigLine = QFontMetrics(m_bigFont).height() + 6;
    const int boldLines = 2 * QFontMetrics(m_labelFont).height() + 3;
    // With line heights of 16 (small), 17 (bold) and 30 (big) the candidates are 37, 36, 37 and
    // 35, so the header is 37 high.
    return std::max({twoLines, bigLine, boldLines, IconSize + 3});
}

QSize CInfoPane::sizeHint() const
{
    return {300, headerHeight()};
}

QSize CInfoPane::minimumSizeHint() const
{
    // Just the icon's column: the texts are elided or left out when space runs short.
    return {TextLeft, headerHeight()};
}

// The texts of an earlier item stay in m_item; m_kind alone decides which texts are painted.
void CInfoPane::showGroup(const QString& name)
{
    m_kind = GroupKind;
    m_bigText = name;
    m_icon = themeIcon("folder", views::ItemIcon::Group);
    update();
}

void CInfoPane::showItem(const model::CToDoItem& item)
{
    m_kind = ItemKind;
    m_item.title = toQString(item.title);
    m_item.dueBy = toQString(views::dueByText(item));
    m_item.priority = toQString(model::priorityText(item.priority));
    m_item.reminder = toQString(views::reminderText(item));
    m_icon = itemIcon(views::itemIcon(&item));
    update();
}

void CInfoPane::showCalendar(const QString& today)
{
    m_kind = CalendarKind;
    m_bigText = QStringLiteral("Calendar (") + today + QLatin1Char(')');
    m_icon = themeIcon("x-office-calendar", views::ItemIcon::Reminder);
    update();
}

void CInfoPane::showNoAccount()
{
    // Cleared here because showGroup leaves the item texts alone.
    m_item = {};
    showGroup(QStringLiteral("No Account Open"));
}

void CInfoPane::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    const QRect area = rect();
    painter.fillRect(area, m_hot ? palette().color(QPalette::Highlight) : Background);
    painter.setPen(Qt::white);
    // Takes the bottom pixel row, which is why the icon and the big text are laid out in height()
    // - 1.
    painter.drawLine(area.bottomLeft(), area.bottomRight());
    // At a height of 37 the icon keeps its 32 pixels and starts at y = (37 - 1 - 32) / 2 = 2.
    const int iconSize = std::min(IconSize, height() - 3);
    m_icon.paint(&painter, QRect(1, (height() - 1 - iconSize) / 2, iconSize, iconSize));
    painter.setPen(m_hot ? palette().color(QPalette::HighlightedText) : QColor(Qt::white));
    if (m_kind == ItemKind) {
        paintItemCells(painter);
    } else {
        paintBigText(painter, QRect(TextLeft, 0, width() - TextLeft - 2, height() - 1));
    }
}

void CInfoPane::paintBigText(QPainter& painter, const QRect& area) const
{
    painter.setFont(m_bigFont);
    const QString shown = QFontMetrics(m_bigFont).elidedText(m_bigText, Qt::ElideRight, area.width());
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

void CInfoPane::paintItemCells(QPainter& painter) const
{
    // The left column ends at w itself, so it is the narrower one.
    const int fullWidth = width();
    const int fullHeight = height();
    // For a width of 434, w is 200: the left cells cover 34 to 199 and the right ones 201 to 433.
    const int w = (fullWidth - TextLeft) / 2;
    const int h = fullHeight / 2;
    paintCell(painter, QRect(TextLeft, 0, w - TextLeft, h), QStringLiteral("Title: "), m_item.title);
    paintCell(painter, QRect(w + 1, 0, fullWidth - w - 1, h), QStringLiteral("Due By: "), m_item.dueBy);
    paintCell(painter,
              QRect(TextLeft, h + 1, w - TextLeft, fullHeight - h - 1),
              QStringLiteral("Priority: "),
              m_item.priority);
    paintCell(painter,
              QRect(w + 1, h + 1, fullWidth - w - 1, fullHeight - h - 1),
              QStringLiteral("Reminder: "),
              m_item.reminder);
}

void CInfoPane::paintCell(QPainter& painter, const QRect& cell, const QString& label, const QString& value) const
{
    // A narrow pane gives negative widths: at 60 wide w is 13, so the left cells would be -21 wide
    // and are skipped.
    if (cell.width() <= 0 || cell.height() <= 0) {
        return;
    }
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    // Keeps the cell's clip and fonts from reaching whatever is painted next.
    painter.save();
    painter.setClipRect(cell);
    painter.setFont(m_labelFont);
    painter.drawText(cell, flags, label);
    QRect rest = cell;
    // The value starts where the bold label ends, its trailing space included. If the label fills
    // the cell, the value is dropped and the label is clipped.
    rest.setLeft(cell.left() + QFontMetrics(m_labelFont).horizontalAdvance(label));
    if (rest.width() > 0) {
        painter.setFont(m_valueFont);
        painter.drawText(rest, flags, QFontMetrics(m_valueFont).elidedText(value, Qt::ElideRight, rest.width()));
    }
    painter.restore();
}

void CInfoPane::enterEvent(QEnterEvent* event)
{
    m_hot = true;
    update();
    QWidget::enterEvent(event);
}

void CInfoPane::leaveEvent(QEvent* event)
{
    m_hot = false;
    update();
    QWidget::leaveEvent(event);
}

void CInfoPane::mouseReleaseEvent(QMouseEvent* event)
{
    // The widget that got the press also gets the release, even outside its area; the position
    // test lets the user cancel by dragging off before letting go.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit clicked();
    }
    QWidget::mouseReleaseEvent(event);
}

void CInfoPane::changeEvent(QEvent* event)
{
    // updateFonts changes only the member fonts, not the widget's own, so it does not set off
    // another font change.
    if (event->type() == QEvent::FontChange) {
        updateFonts();
    }
    QWidget::changeEvent(event);
}

} // namespace quorvalen::gui

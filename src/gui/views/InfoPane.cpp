/*
 * Paints a header strip of one or two lines that also works as a button. The show methods store
 * texts, an icon and a kind, then ask for a repaint; paintEvent later reads that state back and
 * chooses the layout. The title and details lines are measured with the same two fonts that set
 * the widget's fixed height, so fonts and height have to change together. Hovering flips a flag
 * that tints the background, and releasing the left button inside the strip emits the clicked
 * signal.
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
#include "gui/icons/Pictures.h"
#include "gui/views/ItemRowDelegate.h"

namespace quorvalen::gui {

namespace {

constexpr int SideMargin = 12;
constexpr int LineMargin = 8; // above the first line and below the last
constexpr int LineGap = 2;
constexpr int IconSize = 24;
constexpr int IconGap = 10;
// 12 + 24 + 10 = 46: both text lines start here, to the right of the icon.
constexpr int TextLeft = SideMargin + IconSize + IconGap;
constexpr int FieldGap = 24; // between the label-value pairs of an item's details

QColor mixed(const QColor& base, const QColor& tint, qreal share)
{
    return QColor::fromRgbF(static_cast<float>(base.redF() + (tint.redF() - base.redF()) * share),
                            static_cast<float>(base.greenF() + (tint.greenF() - base.greenF()) * share),
                            static_cast<float>(base.blueF() + (tint.blueF() - base.blueF()) * share));
}

QIcon paneIcon(const char* name, Picture fallback)
{
    return themedIcon(QLatin1String(name), fallback);
}

} // namespace

CInfoPane::CInfoPane(QWidget* parent)
    : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
    // Promises Qt that each paint covers the whole widget, so Qt does not clear it first. The full
    // fillRect in paintEvent keeps that promise.
    setAttribute(Qt::WA_OpaquePaintEvent);
    updateFonts();
    showNoAccount();
}

// Called at construction and on each font change. Both fonts derive from the widget's font, a 10
// point one giving a 12.5 point title, and the fixed height is computed from them, so it must be
// set last.
void CInfoPane::updateFonts()
{
    // The desktop's own font for the details, and a bold, somewhat larger one for the name.
    m_valueFont = font();
    m_titleFont = m_valueFont;
    m_titleFont.setBold(true);
    m_titleFont.setPointSizeF(m_valueFont.pointSizeF() * 1.25);
    setFixedHeight(headerHeight());
}

int CInfoPane::headerHeight() const
{
    // With a title line of 20 pixels and a value line of 16, this is 20 + 2 + 16 = 38; margins and
    // bottom line make it 55. Very small fonts still leave the icon its 24 pixels.
    const int lines = QFontMetrics(m_titleFont).height() + LineGap + QFontMetrics(m_valueFont).height();
    return std::max(lines, IconSize) + 2 * LineMargin + 1; // and the line along the bottom
}

QSize CInfoPane::sizeHint() const
{
    return {300, headerHeight()};
}

QSize CInfoPane::minimumSizeHint() const
{
    // Wide enough for the icon but not for text; paintTitle checks the room it has before it
    // draws.
    return {TextLeft, headerHeight()};
}

// Item texts from an earlier showItem stay stored; the kind keeps them from being drawn.
void CInfoPane::showGroup(const QString& name, const QString& summary)
{
    m_kind = GroupKind;
    m_bigText = name;
    m_summary = summary;
    m_icon = paneIcon("folder", Picture::Group);
    update();
}

// The texts are converted and stored here, so a later change to the item shows only after another
// call.
void CInfoPane::showItem(const model::CToDoItem& item, bool overdue)
{
    m_kind = ItemKind;
    m_item.title = toQString(item.title);
    m_item.dueBy = toQString(views::dueByText(item));
    m_item.priority = toQString(model::priorityText(item.priority));
    m_item.reminder = toQString(views::reminderText(item));
    m_overdue = overdue;
    m_icon = itemIcon(views::itemIcon(&item));
    update();
}

void CInfoPane::showCalendar(const QString& today)
{
    m_kind = CalendarKind;
    m_bigText = QStringLiteral("Calendar (") + today + QLatin1Char(')');
    m_summary.clear();
    m_icon = paneIcon("x-office-calendar", Picture::Today);
    update();
}

// Clears the item texts, then borrows the group display without a summary, which gives a single
// centred line. kind() reports GroupKind in this state.
void CInfoPane::showNoAccount()
{
    m_item = {};
    showGroup(QStringLiteral("No Account Open"));
}

QColor CInfoPane::backgroundColour() const
{
    // The window's own colour, tinted towards the highlight while the pointer is over it, so that
    // it reads as a button without becoming a heavy block.
    const QColor window = palette().color(QPalette::Window);
    return m_hot ? mixed(window, palette().color(QPalette::Highlight), 0.18) : window;
}

void CInfoPane::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    const QRect area = rect();
    const QColor background = backgroundColour();
    painter.fillRect(area, background);
    // Mixed from the current background, so the bottom line follows the hover tint.
    painter.setPen(mixed(background, palette().color(QPalette::WindowText), 0.18));
    painter.drawLine(area.bottomLeft(), area.bottomRight());

    // Leaves out the bottom line's pixel row, so that icon and text are centred in the space above
    // it.
    const int inner = height() - 1;
    m_icon.paint(&painter, QRect(SideMargin, (inner - IconSize) / 2, IconSize, IconSize));
    const int textWidth = width() - TextLeft - SideMargin;
    const int titleHeight = QFontMetrics(m_titleFont).height();
    // An item gets two lines whatever its texts are; the other kinds only when there is a summary.
    const bool twoLines = m_kind == ItemKind || !m_summary.isEmpty();
    if (!twoLines) {
        paintTitle(painter, QRect(TextLeft, (inner - titleHeight) / 2, textWidth, titleHeight));
        return;
    }
    const int valueHeight = QFontMetrics(m_valueFont).height();
    // In the 55 pixel example this is (54 - 20 - 2 - 16) / 2 = 8, just the line margin.
    const int top = (inner - titleHeight - LineGap - valueHeight) / 2;
    paintTitle(painter, QRect(TextLeft, top, textWidth, titleHeight));
    paintDetails(painter, QRect(TextLeft, top + titleHeight + LineGap, textWidth, valueHeight));
}

void CInfoPane::paintTitle(QPainter& painter, const QRect& line) const
{
    const QColor ink = palette().color(QPalette::WindowText);
    const QColor dim = mixed(backgroundColour(), ink, 0.65);
    int left = line.left();
    // drawText with a point places the baseline there, not the top of the text, hence the added
    // ascent.
    const int baseline = line.top() + QFontMetrics(m_titleFont).ascent();
    QString title = m_bigText;
    if (m_kind == ItemKind) {
        // The label in the details' font and colour, on the title's baseline.
        const QString label = QStringLiteral("Title: ");
        painter.setFont(m_valueFont);
        painter.setPen(dim);
        painter.drawText(QPoint(left, baseline), label);
        left += QFontMetrics(m_valueFont).horizontalAdvance(label);
        title = m_item.title;
    }
    painter.setFont(m_titleFont);
    painter.setPen(ink);
    // QRect::right() is the last pixel inside, so the edge is one further: a line at 46, 200 wide,
    // has right() 245 and ends at 246. The label's width is already taken off through left.
    const int room = line.right() + 1 - left;
    if (room > 0) {
        painter.drawText(QPoint(left, baseline), QFontMetrics(m_titleFont).elidedText(title, Qt::ElideRight, room));
    }
}

void CInfoPane::paintDetails(QPainter& painter, const QRect& line) const
{
    const QColor ink = palette().color(QPalette::WindowText);
    const QColor dim = mixed(backgroundColour(), ink, 0.65);
    const QFontMetrics metrics(m_valueFont);
    const int baseline = line.top() + metrics.ascent();
    painter.setFont(m_valueFont);
    if (m_kind != ItemKind) {
        painter.setPen(dim);
        painter.drawText(QPoint(line.left(), baseline), metrics.elidedText(m_summary, Qt::ElideRight, line.width()));
        return;
    }
    struct Field
    {
        QString label;
        const QString& value;
        QColor colour;
    };
    const Field fields[] = {
        {QStringLiteral("Due By: "), m_item.dueBy, m_overdue ? overdueColour(palette()) : ink},
        {QStringLiteral("Priority: "), m_item.priority, ink},
        {QStringLiteral("Reminder: "), m_item.reminder, ink},
    };
    int left = line.left();
    const int right = line.right() + 1;
    // Draws label and value pairs from left to right until the room runs out. A label may be cut,
    // but left moves on by its full width, so a cut label ends the loop before its value.
    for (const Field& field : fields) {
        if (left >= right) {
            break;
        }
        painter.setPen(dim);
        painter.drawText(QPoint(left, baseline), metrics.elidedText(field.label, Qt::ElideRight, right - left));
        left += metrics.horizontalAdvance(field.label);
        if (left >= right) {
            break;
        }
        const QString value = metrics.elidedText(field.value, Qt::ElideRight, right - left);
        painter.setPen(field.colour);
        painter.drawText(QPoint(left, baseline), value);
        left += metrics.horizontalAdvance(value) + FieldGap;
    }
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
    // Qt sends the release to the widget that took the press even when the pointer has left it, so
    // dragging off the header before letting go cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit clicked();
    }
    QWidget::mouseReleaseEvent(event);
}

void CInfoPane::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange) {
        updateFonts();
    }
    QWidget::changeEvent(event);
}

} // namespace quorvalen::gui

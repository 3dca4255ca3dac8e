/*
 * Draws one month calendar from a CalendarPicture, keeping nothing between calls. paintCalendar
 * turns the palette into a set of Colours, then paints in layers: background, title, month
 * buttons, weekday row, day cells, grid lines and, where asked for, a frame. The order matters,
 * because the day cells fill their whole rectangles and the lines have to lie on top of those
 * fills. Positions come from the picture's CalendarLayout, which must already fit the painter's
 * window. Helpers set the font and pen they need and may leave them changed; the two that switch
 * on antialiasing save and restore the painter.
 */
#include "gui/calendar/CalendarPainter.h"

#include <algorithm>
#include <string_view>

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include "gui/common/QtConvert.h"

namespace quorvalen::gui {

namespace {

// January is entry 0, so a 1-based month needs 1 taken off before it is used as an index.
constexpr std::array<std::u16string_view, 12> MonthNames = {u"January",
                                                            u"February",
                                                            u"March",
                                                            u"April",
                                                            u"May",
                                                            u"June",
                                                            u"July",
                                                            u"August",
                                                            u"September",
                                                            u"October",
                                                            u"November",
                                                            u"December"};
// Starts with Sunday because column 0 of the layout is Sunday; another order would put the names
// over the wrong days.
constexpr std::array<std::u16string_view, 7> WeekdayNames = {
    u"Sunday", u"Monday", u"Tuesday", u"Wednesday", u"Thursday", u"Friday", u"Saturday"};

QString nameText(std::u16string_view name)
{
    return QStringView(name).toString();
}

constexpr int ButtonDiameter = 30; // the largest; smaller cells get smaller buttons
// Below this diameter a button is left out altogether.
constexpr int SmallestButton = 12;
constexpr int NumberInset = 4;
constexpr int NumberLineMinimum = 16; // titles start at least this far below a cell's top
constexpr int TitleIndent = 6;
// The diameter of the mark; paintDay also uses it to decide where the mark fits.
constexpr int MarkerSize = 6;

// A colour between two others; amount 0 is from, 1 is to.
QColor mix(const QColor& from, const QColor& to, double amount)
{
    // Adding 0.5 before the cast rounds to the nearest value, as long as amount stays within 0 to
    // 1. From 255 to 0 by 0.16 gives 255 - 40.8 + 0.5 = 214.7, so 214.
    const auto blend = [amount](int a, int b) {
        return static_cast<int>(a + (b - a) * amount + 0.5);
    };
    // Alpha is not blended: the result is opaque whatever the two colours were.
    return QColor(blend(from.red(), to.red()), blend(from.green(), to.green()), blend(from.blue(), to.blue()));
}

// Judged by the Base role, since that is what the day cells are filled with. Lightness runs from 0
// to 255, so 128 splits the range in half.
bool isDark(const QPalette& palette)
{
    return palette.color(QPalette::Base).lightness() < 128;
}

// The colours of one painting, derived once from the palette so that the helpers agree on them and
// follow a change of theme at the next painting.
struct Colours
{
    explicit Colours(const QPalette& palette)
        : base(palette.color(QPalette::Base))
        , text(palette.color(QPalette::Text))
        , grid(mix(base, text, 0.16))
        , outside(mix(base, text, 0.04))
        , header(palette.color(QPalette::Window))
        , headerText(mix(palette.color(QPalette::Window), palette.color(QPalette::WindowText), 0.75))
        , highlight(palette.color(QPalette::Highlight))
        , highlightText(palette.color(QPalette::HighlightedText))
        , quietHighlight(mix(base, highlight, 0.28))
        , button(palette.color(QPalette::Button))
        , buttonText(palette.color(QPalette::ButtonText))
        , buttonEdge(mix(palette.color(QPalette::Button), text, 0.3))
        , today(todayColour(palette))
    {}
    // Members are initialised in the order they are declared, not in the order of the initialiser
    // list. The mixed colours read base, text and highlight, so those three must stay declared
    // before them.
    QColor base;
    QColor text;
    QColor grid;
    QColor outside;
    QColor header;
    QColor headerText;
    QColor highlight;
    QColor highlightText;
    QColor quietHighlight; // the selected day while the calendar has no focus
    QColor button;
    QColor buttonText;
    QColor buttonEdge;
    QColor today;
};

void paintTitle(QPainter& painter, const Colours& colours, const CalendarFonts& fonts, const CalendarPicture& picture)
{
    const finders::CalendarMonth& shown = picture.shown;
    // Keeps the index within the twelve names even for a month out of range: 0 would show as
    // January, 13 as December.
    const int month = std::clamp(shown.month, 1, 12);
    const QString text = nameText(MonthNames[static_cast<std::size_t>(month - 1)]) + u' ' + QString::number(shown.year);
    painter.setFont(fonts.title);
    painter.setPen(colours.text);
    const QRect& rect = picture.layout.title;
    painter.drawText(rect,
                     Qt::AlignCenter | Qt::TextSingleLine,
                     QFontMetrics(fonts.title).elidedText(text, Qt::ElideRight, rect.width()));
}

// A round button with a triangle pointing the way it goes.
void paintButton(QPainter& painter, const Colours& colours, const QRect& cell, bool forward, ButtonLook look)
{
    // Leaves two pixels free on each side of the shorter dimension, up to the largest size: a cell
    // of 31 by 24 gets a button of 20.
    const int diameter = std::min(ButtonDiameter, std::min(cell.width(), cell.height()) - 4);
    // Cells narrower or lower than 16 pixels end here, and so do the empty ones of a very small
    // window.
    if (diameter < SmallestButton) {
        return;
    }
    // Taken from a QRectF because QRect::center() rounds to whole pixels, which would put the
    // circle off centre in cells of even size.
    const QPointF centre = QRectF(cell).center();
    QColor fill = colours.button;
    QColor arrow = colours.buttonText;
    if (look == ButtonLook::Pressed) {
        fill = colours.highlight;
        arrow = colours.highlightText;
    } else if (look == ButtonLook::Hovered) {
        fill = mix(colours.button, colours.highlight, 0.22);
    }
    // The saved state keeps antialiasing and the brush from reaching the text and grid lines
    // painted later.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colours.buttonEdge, 1.0));
    painter.setBrush(fill);
    // The one-pixel outline is centred on the circle's edge, so half a pixel comes off the radius:
    // a diameter of 30 gives 14.5, and the outline ends at 15.
    const double radius = diameter / 2.0 - 0.5;
    painter.drawEllipse(centre, radius, radius);
    // The triangle is drawn for the largest button and scaled down with it; its weight sits a
    // little past the centre so that it looks centred.
    const double scale = diameter / static_cast<double>(ButtonDiameter);
    // Mirrors the triangle across the centre. At full size the forward one runs from x -4 to its
    // tip at +6, the backward one from +4 to -6.
    const double direction = forward ? 1.0 : -1.0;
    QPainterPath triangle;
    triangle.moveTo(centre + QPointF(direction * -4.0 * scale, -6.0 * scale));
    triangle.lineTo(centre + QPointF(direction * 6.0 * scale, 0.0));
    triangle.lineTo(centre + QPointF(direction * -4.0 * scale, 6.0 * scale));
    triangle.closeSubpath();
    // The outline has the fill's colour and round joins, which softens the corners; its width
    // shrinks with the triangle.
    painter.setPen(QPen(arrow, 1.5 * scale, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(arrow);
    painter.drawPath(triangle);
    painter.restore();
}

void paintWeekdays(QPainter& painter, const Colours& colours, const CalendarFonts& fonts, const CalendarLayout& layout)
{
    painter.fillRect(layout.weekdayRow, colours.header);
    painter.setFont(fonts.weekday);
    painter.setPen(colours.headerText);
    const QFontMetrics metrics(fonts.weekday);
    for (int column = 0; column < CalendarLayout::Columns; ++column) {
        const QRect cell = layout.weekdayCell(column);
        const QString full = nameText(WeekdayNames[static_cast<std::size_t>(column)]);
        // Decided for each column by itself, with four pixels to spare, so a row can mix full
        // names with three-letter ones such as "Wed".
        const bool fits = metrics.horizontalAdvance(full) + 4 <= cell.width();
        painter.drawText(cell, Qt::AlignCenter | Qt::TextSingleLine, fits ? full : full.left(3));
    }
}

// The grid's lines, drawn once over all cells so that neighbours share theirs.
void paintGridLines(QPainter& painter, const Colours& colours, const CalendarLayout& layout)
{
    const QRect grid = layout.grid();
    // A window too small for any cells has no grid, and without this test its lines would collapse
    // onto each other.
    if (grid.isEmpty()) {
        return;
    }
    // A pen of width 0 is cosmetic: it stays one pixel wide under any scaling of the painter.
    painter.setPen(QPen(colours.grid, 0));
    // Left plus width, not QRect::right(), which is one less. The closing lines therefore lie
    // where a further column or row would start, in step with the lines between the cells.
    const int right = grid.left() + grid.width();
    const int bottom = grid.top() + grid.height();
    for (int column = 0; column <= CalendarLayout::Columns; ++column) {
        const int x = layout.left + column * layout.cellWidth;
        painter.drawLine(x, grid.top(), x, bottom);
    }
    // The line above the weekday names. The loop below starts at weeksTop, so its first line is
    // the one beneath them.
    painter.drawLine(grid.left(), grid.top(), right, grid.top());
    for (int row = 0; row <= CalendarLayout::WeekRows; ++row) {
        const int y = layout.weeksTop + row * layout.weekHeight;
        painter.drawLine(grid.left(), y, right, y);
    }
}

// A small round mark for a day that has items.
void paintMarker(QPainter& painter, const QColor& colour, QPointF centre)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(centre, MarkerSize / 2.0, MarkerSize / 2.0);
    painter.restore();
}

void paintTitles(QPainter& painter,
                 const Colours& colours,
                 const CalendarFonts& fonts,
                 const QRect& cell,
                 int top,
                 const std::vector<finders::FoundItem>& items)
{
    painter.setFont(fonts.itemTitle);
    painter.setPen(colours.text);
    const QFontMetrics metrics(fonts.itemTitle);
    const int lineHeight = metrics.height();
    const int width = cell.width() - TitleIndent - 2;
    for (const finders::FoundItem& found : items) {
        if (top + lineHeight > cell.bottom() || width <= 0) {
            break; // the rest are in the day's details
        }
        const QString title = toQString(found.item.title);
        const QRect line(cell.left() + TitleIndent, top, width, lineHeight);
        painter.drawText(line,
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         metrics.elidedText(title, Qt::ElideRight, width));
        top += lineHeight;
    }
}

// Paints one day over a cell already filled with the base colour. The number's band comes first,
// then the number, today's underline, the mark and the titles, so that text lies over the
// selection's fill.
void paintDay(QPainter& painter,
              const Colours& colours,
              const CalendarFonts& fonts,
              const CalendarPicture& picture,
              int day,
              const QRect& cell)
{
    // The picture's days must point to an array by now, as the default is null. Day 1 is entry 0,
    // and paintWeeks passes only days that exist in the month.
    const std::vector<finders::FoundItem>& items = (*picture.days)[static_cast<std::size_t>(day - 1)];
    const bool hasItems = !items.empty();
    const QFont& font = hasItems ? fonts.numberWithItems : fonts.number;
    const QFontMetrics metrics(font);
    // Inside the grid lines.
    const QRect inner = cell.adjusted(1, 1, 0, 0);
    // The strip that holds the number and takes the selection's fill; in a low cell it is cut to
    // the cell's height.
    const QRect band(inner.left(), inner.top(), inner.width(), std::min(metrics.height() + 4, inner.height()));
    QColor numberColour = day == picture.today ? colours.today : colours.text;
    QColor markerColour = colours.highlight;
    // With the focus, the selection's text colour replaces even today's blue, which might not show
    // on the highlight. Without it, the fill is pale and both colours stay.
    if (day == picture.shown.selectedDay) {
        painter.fillRect(band, picture.focused ? colours.highlight : colours.quietHighlight);
        if (picture.focused) {
            numberColour = colours.highlightText;
            markerColour = colours.highlightText;
        }
    }
    painter.setFont(font);
    painter.setPen(numberColour);
    // The embedded calendar reads like a page: numbers at the left, titles below. The small pop-up
    // centres them, with the mark under the number where a narrow cell leaves no room beside it.
    const bool compact = !picture.listTitles;
    const QString number = QString::number(day);
    const int numberWidth = metrics.horizontalAdvance(number);
    const QRect numberRect = band.adjusted(NumberInset - 1, 0, -NumberInset, 0);
    const int across = compact ? Qt::AlignHCenter : Qt::AlignLeft;
    painter.drawText(numberRect, across | Qt::AlignVCenter | Qt::TextSingleLine, number);
    if (day == picture.today) {
        // An underline under today's number, so that it stands out without relying on colour.
        const int left = compact ? numberRect.left() + (numberRect.width() - numberWidth) / 2 : numberRect.left();
        // The number is centred vertically, so half the ascent below the middle is roughly its
        // baseline; two more pixels keep the line clear of the digits.
        const int y = numberRect.center().y() + metrics.ascent() / 2 + 2;
        painter.fillRect(QRect(left, y, numberWidth, 2), numberColour);
    }
    if (!hasItems) {
        return;
    }
    const int roomBelow = inner.bottom() - band.bottom();
    // Needs 8 free pixels under the band: the mark and one pixel above and below it.
    if (compact && roomBelow >= MarkerSize + 2) {
        // Lies on the cell's base fill, outside the band, so it keeps the highlight colour even
        // when the day is selected.
        paintMarker(
            painter, colours.highlight, QPointF(QRectF(inner).center().x(), band.bottom() + 1 + roomBelow / 2.0));
    } else {
        // Lies inside the band, so it takes markerColour, which differs from the fill of a focused
        // selection. Its right edge stays NumberInset pixels from the band's end.
        paintMarker(
            painter, markerColour, QPointF(band.right() - NumberInset - MarkerSize / 2.0 + 1, band.center().y() + 0.5));
    }
    if (picture.listTitles) {
        paintTitles(painter, colours, fonts, inner, inner.top() + std::max(band.height(), NumberLineMinimum), items);
    }
}

void paintWeeks(QPainter& painter, const Colours& colours, const CalendarFonts& fonts, const CalendarPicture& picture)
{
    const CalendarLayout& layout = picture.layout;
    const int first = finders::weekdayOfFirst(picture.shown.year, picture.shown.month);
    const int length = finders::daysInMonth(picture.shown.year, picture.shown.month);
    for (int index = 0; index < CalendarLayout::Columns * CalendarLayout::WeekRows; ++index) {
        const QRect cell = layout.weekCell(index / CalendarLayout::Columns, index % CalendarLayout::Columns);
        // The reverse of CalendarLayout::dayCell. When first is 3, index 2 gives 0 and lies before
        // the month, index 3 gives day 1, and in a month of 30 days index 33 gives 31 and lies
        // after it.
        const int day = index - first + 1;
        if (day < 1 || day > length) {
            painter.fillRect(cell, colours.outside);
            continue;
        }
        painter.fillRect(cell, colours.base);
        paintDay(painter, colours, fonts, picture, day, cell);
    }
}

} // namespace

CalendarFonts::CalendarFonts(const QFont& base)
    : title(base)
    , number(base)
    , numberWithItems(base)
    , weekday(base)
    , itemTitle(base)
{
    title.setBold(true);
    numberWithItems.setBold(true);
    weekday.setBold(true);
    // A font sized in pixels reports a point size of -1; its title, weekday and item fonts then
    // keep the base size and differ only in weight.
    if (base.pointSizeF() > 0) {
        title.setPointSizeF(base.pointSizeF() * 1.2);
        weekday.setPointSizeF(base.pointSizeF() * 0.9);
        // Never under 7 points, to stay legible: a base of 10 gives 8.5, a base of 8 would give
        // 6.8 and gets 7.
        itemTitle.setPointSizeF(std::max(base.pointSizeF() * 0.85, 7.0));
    }
}

QColor todayColour(const QPalette& palette)
{
    // Blues of about the same hue, dark enough on white and light enough on a dark background.
    return isDark(palette) ? QColor(0x78, 0xb4, 0xff) : QColor(0x1a, 0x5f, 0xc8);
}

void paintCalendar(QPainter& painter,
                   const QPalette& palette,
                   const CalendarFonts& fonts,
                   const CalendarPicture& picture)
{
    const Colours colours(palette);
    const QRect all = painter.window();
    painter.fillRect(all, colours.base);
    paintTitle(painter, colours, fonts, picture);
    paintButton(painter, colours, picture.layout.previousButton, false, picture.previous);
    paintButton(painter, colours, picture.layout.nextButton, true, picture.next);
    paintWeekdays(painter, colours, fonts, picture.layout);
    paintWeeks(painter, colours, fonts, picture);
    // After the cells, whose fills would otherwise cover the lines they share.
    paintGridLines(painter, colours, picture.layout);
    if (picture.bordered) {
        painter.setPen(QPen(mix(colours.base, colours.text, 0.4), 0));
        // Without this the rectangle would be filled with whatever brush the painter holds, hiding
        // the calendar.
        painter.setBrush(Qt::NoBrush);
        // drawRect's right and bottom edges fall one pixel beyond the rectangle's size, so it is
        // made one smaller: in a window 225 wide the edges are at 0 and 224.
        painter.drawRect(all.adjusted(0, 0, -1, -1));
    }
}

} // namespace quorvalen::gui

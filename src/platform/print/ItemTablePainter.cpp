/*
 * Lays out a table of items for a paged device and paints it page by page. The constructor
 * measures the header and every row once and derives from these heights the row at which each page
 * starts; paintPage() then draws one page by its zero-based index, passing a running y from header
 * to column titles to items. Measuring and painting share fonts, widths, tab stops and gaps, so a
 * change to one side must be made on the other or rows will run off the page. printPages() drives
 * this for a page range in either direction.
 */
#include "platform/print/ItemTablePainter.h"

#include <algorithm>
#include <cmath>

#include <QFontMetrics>
#include <QMarginsF>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QTextOption>

#include "core/base/Text.h"

namespace quorvalen::print {

namespace {

// The fixed distances of the table are printer dots at this resolution, scaled to the device.
constexpr int DotsPerInch = 300;
constexpr int LineExtra = 4;
constexpr int BoxPen = 2;
constexpr int MessageGap = 5;
constexpr int MessageIndent = 15;
constexpr int ItemGap = 50;
// Tall enough that wrapped text is never limited in height while it is measured.
constexpr int BigHeight = 1 << 20;
constexpr int TabCharacters = 8;
// Qt scales a tab distance by the font's resolution over this one, as if given in screen pixels.
constexpr double QtReferenceDpi = 96.0;

// Measured and drawn strings both pass through here, so their sizes agree.
QString toQt(const std::string& text)
{
    return QString::fromStdString(displayText(text));
}

QFont makeFont(int points, bool bold)
{
    QFont font(QStringLiteral("Arial"), points, bold ? QFont::Bold : QFont::Normal);
    // Without Arial, its metric twins keep the columns as wide as they were meant to be.
    font.setFamilies({QStringLiteral("Arial"),
                      QStringLiteral("Liberation Sans"),
                      QStringLiteral("Nimbus Sans"),
                      QStringLiteral("Helvetica")});
    // Guides Qt's choice when none of the four families is installed.
    font.setStyleHint(QFont::SansSerif);
    return font;
}

Qt::Alignment alignmentOf(ColumnAlign align)
{
    return (align == ColumnAlign::Centre ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter;
}

} // namespace

ItemTablePainter::ItemTablePainter(QPaintDevice& device, PrintJobSpec spec)
    : m_device(device)
    , m_spec(std::move(spec))
    , m_headerFont(makeFont(14, false))
    , m_boldFont(makeFont(8, true))
    , m_messageFont(makeFont(8, false))
{
    // Size and resolution are taken from the device now, so margins and the like must be set
    // before construction.
    m_width = device.width();
    m_height = device.height();
    m_printMessage = hasField(m_spec.fields, PrintFieldId::Message);
    m_columns = buildColumns(m_spec.fields, m_width);
    m_rowHeight = QFontMetrics(m_boldFont, &device).boundingRect(QStringLiteral("X")).height() + units(LineExtra);
    // Tab stops every eight average characters of the message font, as on a typewriter.
    const double tabDots = TabCharacters * QFontMetricsF(m_messageFont, &device).averageCharWidth();
    // With 400 dots for eight characters at 600 dpi this stores 400 * 96 / 600 = 64, which Qt
    // scales back to 400. The fields set up to here are needed by messageHeight() further down.
    m_tabStops = std::max(1, static_cast<int>(std::lround(tabDots * QtReferenceDpi / device.logicalDpiY())));

    // The page number is measured at its widest so every page header has the same height.
    const int most = static_cast<int>(std::max<std::size_t>(m_spec.rows.size(), 1));
    const QFontMetrics header(m_headerFont, &device);
    const QRect number = header.boundingRect(
        QRect(0, 0, m_width, BigHeight), Qt::AlignRight | Qt::TextWordWrap, toQt(pageNumberText(most, most)));
    const QRect text = header.boundingRect(QRect(0, 0, std::max(m_width - number.width(), 1), BigHeight),
                                           Qt::AlignLeft | Qt::TextWordWrap,
                                           toQt(m_spec.header));
    // The text is measured beside the widest number; a narrower one on the real page only gives it
    // more room.
    m_headerHeight = std::max(number.height(), text.height());

    m_itemHeights.reserve(m_spec.rows.size());
    // Each sum must equal the distance paintItem() moves y, since the page breaks rest on it.
    for (const auto& row : m_spec.rows)
        m_itemHeights.push_back(m_rowHeight + messageHeight(row) + units(ItemGap));
    // The header and the column titles are repeated on every page, so their height is taken off
    // each one.
    m_pageStarts = pageStarts(m_itemHeights, m_headerHeight + m_rowHeight, m_height);
}

int ItemTablePainter::units(int dots) const
{
    // At 600 dpi 50 dots become 100. At 72 dpi 2 dots would round to 0 and are raised to 1, so no
    // line or gap vanishes.
    return std::max(1, static_cast<int>(std::lround(dots * m_device.logicalDpiY() / double(DotsPerInch))));
}

int ItemTablePainter::messageHeight(const PrintRow& row) const
{
    // Zero also tells paintItem() to draw no message.
    if (!m_printMessage || row.item.message.empty())
        return 0;
    // The message starts at the right edge of a leading status column, else at a small indent.
    // paintItem() repeats this choice, and the wrap width depends on it.
    const int left = m_columns.front().field == PrintFieldId::Status ? m_columns.front().width : units(MessageIndent);
    const QFontMetrics metrics(m_messageFont, &m_device);
    return metrics
        .boundingRect(QRect(0, 0, std::max(m_width - left, 1), BigHeight),
                      Qt::TextWordWrap | Qt::TextExpandTabs,
                      toQt(row.item.message),
                      m_tabStops)
        .height();
}

void ItemTablePainter::paintPage(QPainter& painter, int index) const
{
    // An index out of range paints nothing.
    if (index < 0 || index >= pageCount())
        return;
    painter.save();
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.setPen(Qt::black);
    int y = paintHeader(painter, index);
    paintColumnHeaders(painter, y);
    y += m_rowHeight;
    const std::size_t end =
        index + 1 < pageCount() ? m_pageStarts[static_cast<std::size_t>(index) + 1] : m_spec.rows.size();
    // With page starts 0, 4, 9 and 12 rows, index 1 paints rows 4 to 8 and index 2 paints rows 9
    // to 11.
    for (std::size_t i = m_pageStarts[static_cast<std::size_t>(index)]; i < end; ++i)
        y = paintItem(painter, m_spec.rows[i], y);
    painter.restore();
}

int ItemTablePainter::paintHeader(QPainter& painter, int index) const
{
    painter.setFont(m_headerFont);
    const QString number = toQt(pageNumberText(index + 1, pageCount()));
    QRect numberRect;
    // The rectangle filled in here is the space the number really took; the header text wraps in
    // what is left.
    painter.drawText(QRect(0, 0, m_width, m_headerHeight), Qt::AlignRight | Qt::TextWordWrap, number, &numberRect);
    painter.drawText(QRect(0, 0, std::max(m_width - numberRect.width(), 1), m_headerHeight),
                     Qt::AlignLeft | Qt::TextWordWrap,
                     toQt(m_spec.header));
    // The measured height, not the drawn one, keeps rows at the same y on every page.
    return m_headerHeight;
}

void ItemTablePainter::paintColumnHeaders(QPainter& painter, int y) const
{
    painter.setFont(m_boldFont);
    for (const auto& column : m_columns) {
        const QRect cell(column.left, y, column.width, m_rowHeight);
        painter.drawRect(cell);
        painter.drawText(cell, Qt::AlignCenter, toQt(std::string(column.header)));
    }
}

int ItemTablePainter::paintItem(QPainter& painter, const PrintRow& row, int y) const
{
    // Set for each item, because a message before it leaves the lighter font active.
    painter.setFont(m_boldFont);
    const QFontMetrics metrics(m_boldFont, painter.device());
    for (const auto& column : m_columns) {
        if (column.field == PrintFieldId::Status) {
            paintStatusBox(painter, column, y, row.item.done);
            continue;
        }
        // A text wider than its column is cut short rather than drawn over the next one.
        const QString text = metrics.elidedText(toQt(cellText(row, column.field)), Qt::ElideRight, column.width);
        const int flags = static_cast<int>(alignmentOf(column.align).toInt()) | Qt::TextExpandTabs | Qt::TextSingleLine;
        painter.drawText(QRect(column.left, y, column.width, m_rowHeight), flags, text);
    }
    const int message = messageHeight(row);
    if (message > 0) {
        painter.setFont(m_messageFont);
        const int left =
            m_columns.front().field == PrintFieldId::Status ? m_columns.front().width : units(MessageIndent);
        // Laid out as it was measured: word-wrapped, with the same tab stops.
        QTextOption layout(Qt::AlignLeft | Qt::AlignTop);
        layout.setWrapMode(QTextOption::WordWrap);
        layout.setTabStopDistance(m_tabStops);
        // The message gap is not part of the item's height: it shifts the text into the item gap,
        // so at 300 dpi 45 of the 50 dots remain below it.
        painter.drawText(QRectF(left, y + m_rowHeight + units(MessageGap), std::max(m_width - left, 1), message),
                         toQt(row.item.message),
                         layout);
    }
    return y + m_rowHeight + message + units(ItemGap);
}

void ItemTablePainter::paintStatusBox(QPainter& painter, const PrintColumn& column, int y, bool done) const
{
    // A row 50 high gives a side of 40, centred with 5 above and below.
    const int side = m_rowHeight * 8 / 10;
    const QRectF box(column.left + (column.width - side) / 2.0, y + (m_rowHeight - side) / 2.0, side, side);
    QPainterPath path;
    path.addRect(box);
    // A done item gets both diagonals, a cross in the box.
    if (done) {
        path.moveTo(box.topLeft());
        path.lineTo(box.bottomRight());
        path.moveTo(box.topRight());
        path.lineTo(box.bottomLeft());
    }
    // Keeps the thicker pen from leaking into the cells and messages drawn next.
    painter.save();
    painter.setPen(QPen(Qt::black, units(BoxPen)));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.restore();
}

// Prints pages first to last, counted from 1, and backwards when last is the smaller. Both
// callbacks may be empty; beforePage gets the running number and the total, not the page number,
// and stops the job by returning false.
PrintOutcome printPages(QPagedPaintDevice& device,
                        const PrintJobSpec& spec,
                        int first,
                        int last,
                        const std::function<bool(int, int)>& beforePage,
                        const std::function<void()>& abort)
{
    const ItemTablePainter table(device, spec);
    QPainter painter;
    if (!painter.begin(&device))
        return PrintOutcome::CouldNotStart;
    const int pages = table.pageCount();
    // Clamping needs at least one page. Of 4 pages, a request for 9 to 2 becomes 4 to 2: step -1,
    // count 3, pages 4, 3, 2.
    first = std::clamp(first, 1, pages);
    last = std::clamp(last, 1, pages);
    const int step = last < first ? -1 : 1;
    const int count = std::abs(last - first) + 1;
    for (int k = 1, page = first; k <= count; ++k, page += step) {
        // Starting the painter already opened the first page, so a new one is asked for only from
        // the second on. The callback comes first, so a cancelled job adds no blank page.
        if ((beforePage && !beforePage(k, count)) || (k > 1 && !device.newPage())) {
            if (abort)
                abort();
            return PrintOutcome::Cancelled;
        }
        table.paintPage(painter, page - 1);
    }
    painter.end();
    return PrintOutcome::Printed;
}

void applyPrintMargins(QPagedPaintDevice& device)
{
    // The order is left, top, right, bottom. Call this before printPages(), which fixes the layout
    // to the printable width and height.
    device.setPageMargins(QMarginsF(10.0, 5.0, 10.0, 10.0), QPageLayout::Millimeter);
}

} // namespace quorvalen::print

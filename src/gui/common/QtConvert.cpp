/*
 * Converts texts, times, colours, rectangles and fonts between the core's types and Qt's, mostly
 * in pairs that undo each other.
 */
#include "gui/common/QtConvert.h"

#include "core/base/Text.h"
#include "core/views/FontMetrics.h"

namespace quorvalen::gui {

QString toQString(std::string_view bytes)
{
    const std::string text = displayText(bytes);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string toStdString(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return {utf8.constData(), static_cast<std::size_t>(utf8.size())};
}

std::string toStoredMessage(const QString& text)
{
    QString lines = text;
    // Folds CRLF to LF first; otherwise the next step would turn "\r\n" into "\r\r\n".
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(u'\n', QStringLiteral("\r\n"));
    return toStdString(lines);
}

QDateTime toQDateTime(Time time)
{
    return QDateTime::fromSecsSinceEpoch(time);
}

Time toTime(const QDateTime& dateTime)
{
    return dateTime.toSecsSinceEpoch();
}

QColor toQColor(Colour colour)
{
    // Red sits in the lowest byte: 0x00FF8000 gives red 0, green 128, blue 255.
    return {static_cast<int>(colour & 0xFFU),
            static_cast<int>((colour >> 8U) & 0xFFU),
            static_cast<int>((colour >> 16U) & 0xFFU)};
}

Colour toColour(const QColor& colour)
{
    return rgb(static_cast<std::uint8_t>(colour.red()),
               static_cast<std::uint8_t>(colour.green()),
               static_cast<std::uint8_t>(colour.blue()));
}

QRect toQRect(const Rect& rect)
{
    return {rect.left, rect.top, rect.width(), rect.height()};
}

Rect toRect(const QRect& rect)
{
    // Adds the width because QRect::right() is one less than the exclusive edge: left 10 and width
    // 5 give 15, where right() says 14.
    return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

QFont toQFont(const LogFont& font, int dotsPerInch)
{
    QFont result(toQString(font.face()));
    result.setPointSizeF(views::pointSize(font, dotsPerInch));
    result.setBold(views::isBold(font));
    result.setItalic(font.italic != 0);
    result.setUnderline(font.underline != 0);
    return result;
}

LogFont toLogFont(const QFont& font, int dotsPerInch)
{
    LogFont result;
    // Qt reports -1 for a font sized in pixels, so such a font is stored as 12 points.
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : 12.0;
    result.height = views::heightForPoints(points, dotsPerInch);
    result.weight = font.bold() ? 700 : 400;
    result.italic = font.italic() ? 1 : 0;
    result.underline = font.underline() ? 1 : 0;
    result.setFace(toStdString(font.family()));
    return result;
}

} // namespace quorvalen::gui

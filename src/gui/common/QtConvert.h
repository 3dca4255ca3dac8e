#pragma once

#include <string>
#include <string_view>

#include <QColor>
#include <QDateTime>
#include <QFont>
#include <QRect>
#include <QString>

#include "core/base/LogFont.h"
#include "core/base/Types.h"

// The one place where core values become Qt values and back.
namespace quorvalen::gui {

// Stored texts are UTF-8; bytes that are not (older files) show as Windows-1252.
QString toQString(std::string_view bytes);
std::string toStdString(const QString& text);
// An edited message as items keep it: lines end in CRLF, as in the files, whichever editor it
// came from, so an edit never differs from the stored text only by its line breaks.
std::string toStoredMessage(const QString& text);

QDateTime toQDateTime(Time time);
Time toTime(const QDateTime& dateTime);

// 0x00BBGGRR colour references.
QColor toQColor(Colour colour);
Colour toColour(const QColor& colour);

// Rectangles with right and bottom exclusive.
QRect toQRect(const Rect& rect);
Rect toRect(const QRect& rect);

// Fonts through the stored font record, at the screen's resolution.
QFont toQFont(const LogFont& font, int dotsPerInch);
LogFont toLogFont(const QFont& font, int dotsPerInch);

} // namespace quorvalen::gui

#include "gui/network/ShortText.h"

#include <QFontMetrics>

#include "gui/common/QtConvert.h"

namespace quorvalen::gui {

namespace {

// More than any dialog line shows, so that measuring never looks at a whole long text.
constexpr std::size_t MeasuredBytes = 1024;

} // namespace

QString textStart(std::string_view text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes) {
        return toQString(text);
    }
    std::size_t cut = maxBytes;
    // Not inside a UTF-8 sequence.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0U) == 0x80U) {
        --cut;
    }
    return toQString(text.substr(0, cut)) + QChar(0x2026);
}

QString shortLine(std::string_view text, const QFontMetrics& metrics, int width)
{
    QString line = textStart(text, MeasuredBytes);
    for (QChar& c : line) {
        if (c == u'\n' || c == u'\r' || c == u'\t') {
            c = u' ';
        }
    }
    return metrics.elidedText(line, Qt::ElideRight, width);
}

} // namespace quorvalen::gui

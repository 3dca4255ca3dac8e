/*
 * Finds the links in a line of text, underlines them along with marking misspelt words, and turns
 * a link's text into a URL that may be opened. The core's rules decide what a link is and work on
 * UTF-8 bytes, so the code here converts to bytes and back.
 */
#include "gui/controls/LinkHighlighter.h"

#include <algorithm>
#include <array>

#include "core/views/LinkRules.h"
#include "gui/common/QtConvert.h"
#include "gui/controls/SpellingWave.h"

namespace quorvalen::gui {

// Returns pairs of start and length in UTF-16 units, as setFormat expects. In a line that begins
// with "é ", a link after it starts at byte 3 but at position 2, since "é" takes two bytes.
std::vector<std::pair<int, int>> linkRanges(const QString& line)
{
    std::vector<std::pair<int, int>> ranges;
    const QByteArray utf8 = line.toUtf8();
    const std::string_view bytes(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    for (const views::LinkSpan& span : views::findLinks(bytes)) {
        // Byte offsets back to QString positions: the UTF-16 length of the text before them.
        const auto start = QString::fromUtf8(utf8.constData(), static_cast<qsizetype>(span.start)).size();
        const auto length =
            QString::fromUtf8(utf8.constData() + span.start, static_cast<qsizetype>(span.length)).size();
        ranges.emplace_back(static_cast<int>(start), static_cast<int>(length));
    }
    return ranges;
}

std::optional<QUrl> linkUrl(const QString& text)
{
    const std::optional<std::string> address = views::openableLink(toStdString(text));
    if (!address) {
        return std::nullopt;
    }
    const QUrl url(QString::fromUtf8(address->data(), static_cast<qsizetype>(address->size())), QUrl::TolerantMode);
    // The core rule already decided; this guards against QUrl reading the text differently.
    static constexpr std::array<QLatin1StringView, 4> Schemes = {
        QLatin1StringView("http"), QLatin1StringView("https"), QLatin1StringView("ftp"), QLatin1StringView("mailto")};
    const QString scheme = url.scheme().toLower();
    const bool allowed = std::any_of(Schemes.begin(), Schemes.end(), [&](QLatin1StringView s) { return scheme == s; });
    // Both checks must pass, so a link the core accepts still yields nothing if QUrl finds another
    // scheme in it.
    if (!url.isValid() || !allowed) {
        return std::nullopt;
    }
    return url;
}

LinkHighlighter::LinkHighlighter(QTextDocument* document)
    : QSyntaxHighlighter(document)
{}

void LinkHighlighter::highlightBlock(const QString& text)
{
    if (m_misspelt) {
        QTextCharFormat misspelt;
        // Marked only: the edit draws the wave itself, in red.
        misspelt.setProperty(MisspeltWordProperty, true);
        for (const auto& [start, length] : m_misspelt(text)) {
            setFormat(start, length, misspelt);
        }
    }
    // Links come after spelling because setFormat replaces the earlier format: where the two
    // overlap, the underline stays and the misspelt mark goes.
    QTextCharFormat link;
    link.setFontUnderline(true);
    for (const auto& [start, length] : linkRanges(text)) {
        setFormat(start, length, link);
    }
}

} // namespace quorvalen::gui

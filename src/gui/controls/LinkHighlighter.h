#pragma once

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include <QSyntaxHighlighter>
#include <QUrl>

namespace quorvalen::gui {

// The web and mail links of a line as (start, length) in QString positions.
std::vector<std::pair<int, int>> linkRanges(const QString& line);
// The address a link text opens, or nothing when it is not a web or mail link.
std::optional<QUrl> linkUrl(const QString& text);

// Underlines the web and mail links of a plain-text document; the colour stays the text's own.
// Misspelt words, when it is told how to find them, are marked for the spelling wave. One highlighter
// does both because a document's highlighters overwrite each other's formats.
class LinkHighlighter final : public QSyntaxHighlighter
{
    Q_OBJECT

public:
    // The misspelt words of a line as (start, length).
    using MisspeltWords = std::function<std::vector<std::pair<int, int>>(const QString& line)>;

    explicit LinkHighlighter(QTextDocument* document);

    void setMisspeltWords(MisspeltWords find) { m_misspelt = std::move(find); }

protected:
    void highlightBlock(const QString& text) override;

private:
    MisspeltWords m_misspelt;
};

} // namespace quorvalen::gui

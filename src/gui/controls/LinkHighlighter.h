#pragma once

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
class LinkHighlighter final : public QSyntaxHighlighter
{
    Q_OBJECT

public:
    explicit LinkHighlighter(QTextDocument* document);

protected:
    void highlightBlock(const QString& text) override;
};

} // namespace quorvalen::gui

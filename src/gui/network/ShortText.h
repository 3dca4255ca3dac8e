#pragma once

#include <string_view>

#include <QString>

class QFontMetrics;

namespace quorvalen::gui {

// A text from another computer as one line of at most width pixels, cut with "…": such texts can be
// a megabyte long without a single space, and a dialog must keep its buttons on screen.
QString shortLine(std::string_view text, const QFontMetrics& metrics, int width);

// The start of a long text for a tool tip or a read-only view, cut at a character boundary.
QString textStart(std::string_view text, std::size_t maxBytes);

} // namespace quorvalen::gui

#pragma once

#include <QString>

namespace quorvalen::gui {

// What a list row shows of a text: no row is ever wider than this many characters, and measuring
// and eliding a text of a megabyte at every repaint would make the whole window slow.
inline constexpr qsizetype MaxShownCharacters = 512;

inline QString shownLine(const QString& text)
{
    if (text.size() <= MaxShownCharacters) {
        return text;
    }
    qsizetype cut = MaxShownCharacters;
    if (text.at(cut - 1).isHighSurrogate()) {
        --cut; // not half a character
    }
    return text.left(cut) + QChar(0x2026);
}

} // namespace quorvalen::gui

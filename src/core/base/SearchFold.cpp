#include "core/base/SearchFold.h"

#include "core/base/Text.h"

namespace quorvalen {

namespace {

using namespace std::string_view_literals;

// The base letters of U+00C0..U+017F, capitals already small. A '\0' marks letters handled apart
// (those that become two, such as "ß" -> "ss") and signs that are no letters.
// The "sv" keeps the embedded zeros part of the text.
constexpr std::string_view Latin1Bases = // U+00C0..U+00FF
    "aaaaaaaceeeeiiii"                   // ÀÁÂÃÄÅÆÇÈÉÊËÌÍÎÏ (Æ apart)
    "dnooooo\0ouuuuyt\0"                 // ÐÑÒÓÔÕÖ×ØÙÚÛÜÝÞß (× and ß apart)
    "aaaaaaaceeeeiiii"                   // àáâãäåæçèéêëìíîï (æ apart)
    "dnooooo\0ouuuuyty"sv;               // ðñòóôõö÷øùúûüýþÿ (÷ apart)

constexpr std::string_view LatinExtendedABases = // U+0100..U+017F, in pairs
    "aaaaaaccccccccdd"
    "ddeeeeeeeeeegggg"
    "gggghhhhiiiiiiii"
    "ii\0\0jjkkklllllll"
    "lllnnnnnnnnnoooo"
    "oo\0\0rrrrrrssssss"
    "ssttttttuuuuuuuu"
    "uuuuwwyyyzzzzzzs"sv;

bool isCombiningMark(char32_t c)
{
    return c >= 0x300 && c <= 0x36F;
}

void appendFolded(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c + 0x20 : c));
        return;
    }
    if (isCombiningMark(c)) {
        return; // "e" + U+0301 matches "é" once both lose their accent
    }
    switch (c) {
    case U'ß':
        out += "ss";
        return;
    case U'Æ':
    case U'æ':
        out += "ae";
        return;
    case U'Œ':
    case U'œ':
        out += "oe";
        return;
    case U'Ĳ':
    case U'ĳ':
        out += "ij";
        return;
    default:
        break;
    }
    char base = '\0';
    if (c >= 0xC0 && c <= 0xFF) {
        base = Latin1Bases[c - 0xC0];
    } else if (c >= 0x100 && c <= 0x17F) {
        base = LatinExtendedABases[c - 0x100];
    }
    if (base != '\0') {
        out.push_back(base);
        return;
    }
    std::string single;
    appendUtf8(single, c);
    out += foldCase(single);
}

} // namespace

void foldForSearch(std::string_view text, std::string& out)
{
    out.clear();
    out.reserve(text.size());
    std::string converted;
    if (!isValidUtf8(text)) {
        converted = displayText(text);
        text = converted;
    }
    for (std::size_t pos = 0; pos < text.size();) {
        const auto byte = static_cast<unsigned char>(text[pos]);
        if (byte < 0x80) {
            // Most of what people write: one table-free step per byte.
            out.push_back(static_cast<char>(byte >= 'A' && byte <= 'Z' ? byte + 0x20 : byte));
            ++pos;
            continue;
        }
        char32_t c = 0;
        const std::size_t length = decodeUtf8(text, pos, c);
        appendFolded(out, c);
        pos += length;
    }
}

std::string foldForSearch(std::string_view text)
{
    std::string out;
    foldForSearch(text, out);
    return out;
}

} // namespace quorvalen

#include "core/base/SearchFold.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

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

// Writes the folded form of one code point beyond ASCII at out and gives the end. It never takes
// more bytes than the code point's own UTF-8 form.
char* writeFolded(char* out, char32_t c)
{
    if (isCombiningMark(c)) {
        return out; // "e" + U+0301 matches "é" once both lose their accent
    }
    const auto two = [&](const char* pair) {
        *out++ = pair[0];
        *out++ = pair[1];
        return out;
    };
    switch (c) {
    case U'ß':
        return two("ss");
    case U'Æ':
    case U'æ':
        return two("ae");
    case U'Œ':
    case U'œ':
        return two("oe");
    case U'Ĳ':
    case U'ĳ':
        return two("ij");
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
        *out++ = base;
        return out;
    }
    std::string single;
    appendUtf8(single, c);
    const std::string folded = foldCase(single); // small letters keep their length in UTF-8
    return std::copy(folded.begin(), folded.end(), out);
}

// Eight bytes at once when all are ASCII: capitals get 0x20 added, found without a branch per
// byte. Searching 100,000 items folds about 13 MB, so this is most of a search's time.
bool lowerAsciiBlock(const char* from, char* to)
{
    constexpr std::uint64_t HighBits = 0x8080808080808080ULL;
    std::uint64_t block = 0;
    std::memcpy(&block, from, sizeof block);
    if ((block & HighBits) != 0) {
        return false;
    }
    // Bytes below 0x80 cannot carry into their neighbours here.
    const std::uint64_t atLeastA = block + 0x3F3F3F3F3F3F3F3FULL; // high bit set from 'A' (0x41)
    const std::uint64_t aboveZ = block + 0x2525252525252525ULL;   // high bit set above 'Z' (0x5A)
    block |= ((atLeastA & ~aboveZ) & HighBits) >> 2;
    std::memcpy(to, &block, sizeof block);
    return true;
}

// False when the text is not valid UTF-8; out is then unfinished.
bool foldValidUtf8(std::string_view text, std::string& out)
{
    out.resize(text.size()); // folding never lengthens a text
    char* write = out.data();
    for (std::size_t pos = 0; pos < text.size();) {
        if (pos + 8 <= text.size() && lowerAsciiBlock(text.data() + pos, write)) {
            pos += 8;
            write += 8;
            continue;
        }
        const auto byte = static_cast<unsigned char>(text[pos]);
        if (byte < 0x80) {
            // Most of what people write: one step per byte.
            *write++ = static_cast<char>(byte >= 'A' && byte <= 'Z' ? byte + 0x20 : byte);
            ++pos;
            continue;
        }
        char32_t c = 0;
        const std::size_t length = decodeUtf8(text, pos, c);
        if (length == 0) {
            return false;
        }
        write = writeFolded(write, c);
        pos += length;
    }
    out.resize(static_cast<std::size_t>(write - out.data()));
    return true;
}

} // namespace

void foldForSearch(std::string_view text, std::string& out)
{
    if (!foldValidUtf8(text, out)) {
        foldValidUtf8(displayText(text), out);
    }
}

std::string foldForSearch(std::string_view text)
{
    std::string out;
    foldForSearch(text, out);
    return out;
}

} // namespace quorvalen

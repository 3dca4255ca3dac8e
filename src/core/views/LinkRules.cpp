/*
 * Finds the links in a line of text and turns a link text into the address to open. findLinks
 * scans left to right, matches the prefix table where a link may begin, runs to an ending
 * character and trims trailing punctuation. openableLink checks a complete text against the same
 * table and ending characters. A scheme added to the table therefore becomes both findable and
 * openable.
 */
#include "core/views/LinkRules.h"

#include <algorithm>
#include <array>

namespace quorvalen::views {

namespace {

struct Prefix
{
    std::string_view text;
    // What the opened address starts with instead ("www." opens as a web address).
    std::string_view opensAs;
};

constexpr std::array<Prefix, 5> Prefixes = {{
    {"http://", ""},
    {"https://", ""},
    {"ftp://", ""},
    {"mailto:", ""},
    {"www.", "http://"},
}};

// Folds ASCII letters only, so matching does not depend on the locale.
char lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool startsWithNoCase(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return lower(a) == lower(b);
           });
}

const Prefix* prefixOf(std::string_view text)
{
    const auto it =
        std::find_if(Prefixes.begin(), Prefixes.end(), [&](const Prefix& p) { return startsWithNoCase(text, p.text); });
    return it == Prefixes.end() ? nullptr : &*it;
}

bool endsLink(char c)
{
    // Without the unsigned cast, bytes of non-ASCII characters could be negative where char is
    // signed and would end the link.
    const auto byte = static_cast<unsigned char>(c);
    return byte <= 0x20 || byte == 0x7F || c == '<' || c == '>' || c == '"';
}

bool mayPrecedeLink(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte <= 0x20 || c == '(' || c == '[' || c == '{' || c == '<' || c == '"' || c == '\'';
}

// Sentence punctuation after a link is not part of it; a closing bracket only when the link
// opened none.
std::size_t trimmedLength(std::string_view link)
{
    std::size_t length = link.size();
    while (length > 0) {
        const char last = link[length - 1];
        if (last == '.' || last == ',' || last == ';' || last == ':' || last == '!' || last == '?' || last == '\'') {
            --length;
        } else if (last == ')') {
            const std::string_view inner = link.substr(0, length);
            // Counted over what is left after earlier trimming: "x(y)" keeps its bracket, while
            // "x)." loses the full stop and then the unmatched bracket.
            if (std::count(inner.begin(), inner.end(), '(') >= std::count(inner.begin(), inner.end(), ')')) {
                break;
            }
            --length;
        } else {
            break;
        }
    }
    return length;
}

} // namespace

std::vector<LinkSpan> findLinks(std::string_view line)
{
    std::vector<LinkSpan> links;
    std::size_t pos = 0;
    while (pos < line.size()) {
        // The pos == 0 test comes first so that line[pos - 1] is not read before the start. A
        // prefix in the middle of a word is passed over.
        const Prefix* prefix = (pos == 0 || mayPrecedeLink(line[pos - 1])) ? prefixOf(line.substr(pos)) : nullptr;
        if (prefix == nullptr) {
            ++pos;
            continue;
        }
        std::size_t end = pos;
        while (end < line.size() && !endsLink(line[end])) {
            ++end;
        }
        const std::size_t length = trimmedLength(line.substr(pos, end - pos));
        // A bare prefix is no link: "mailto:" loses its colon in trimming, and 6 is not above 7.
        if (length > prefix->text.size()) {
            links.push_back({pos, length});
        }
        // Continues after the untrimmed run, so a second prefix inside the same run does not give
        // an overlapping link.
        pos = std::max(end, pos + 1);
    }
    return links;
}

std::optional<std::string> openableLink(std::string_view text)
{
    const Prefix* prefix = prefixOf(text);
    // One ending character anywhere, such as a space or quote, rejects the whole text instead of
    // shortening it.
    if (prefix == nullptr || text.size() <= prefix->text.size() || std::any_of(text.begin(), text.end(), endsLink)) {
        return std::nullopt;
    }
    return std::string(prefix->opensAs) + std::string(text);
}

} // namespace quorvalen::views

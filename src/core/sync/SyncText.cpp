/*
 * Packs fields into one line of text and takes them out again. joinLine escapes each field before
 * it puts tabs between them, and splitLine cuts at the tabs before it unescapes, so a raw tab or
 * line feed is a separator and never part of a value.
 */
#include "core/sync/SyncText.h"

namespace quorvalen::sync {

namespace {

// Takes lower case too, although escapeField writes upper case; -1 marks anything else.
int hexValue(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

} // namespace

// A tab becomes "%09" and "50%" becomes "50%25". Bytes from 0x80 up stay as they are, so UTF-8
// text remains readable.
std::string escapeField(std::string_view text)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    const auto plain = [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0x20 && byte != 0x7F && c != '%';
    };
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        // Runs of plain characters are copied whole: nearly every field is one.
        std::size_t end = i;
        while (end < text.size() && plain(text[end])) {
            ++end;
        }
        out.append(text.substr(i, end - i));
        if (end == text.size()) {
            break;
        }
        const auto byte = static_cast<unsigned char>(text[end]);
        out += '%';
        out += Hex[byte >> 4U];
        out += Hex[byte & 0x0FU];
        i = end + 1;
    }
    return out;
}

// On failure out keeps the part decoded so far, so it is of use only when this returns true.
bool unescapeField(std::string_view text, std::string& out)
{
    out.clear();
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t percent = text.find('%', i);
        out.append(text.substr(i, percent == std::string_view::npos ? std::string_view::npos : percent - i));
        if (percent == std::string_view::npos) {
            break;
        }
        // Both digits must be there: in "a%4" the second would be at index 3, the size of the
        // text.
        if (percent + 2 >= text.size()) {
            return false;
        }
        const int high = hexValue(text[percent + 1]);
        const int low = hexValue(text[percent + 2]);
        if (high < 0 || low < 0) {
            return false;
        }
        out += static_cast<char>((high << 4) | low);
        i = percent + 3;
    }
    return true;
}

// Expects the line without its line feed. An empty line gives one empty field, and "a" with a tab
// after it gives two.
bool splitLine(std::string_view line, std::vector<std::string>& fields)
{
    fields.clear();
    std::size_t start = 0;
    while (true) {
        const std::size_t tab = line.find('\t', start);
        std::string field;
        if (!unescapeField(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start),
                           field)) {
            return false;
        }
        fields.push_back(std::move(field));
        if (tab == std::string_view::npos) {
            return true;
        }
        start = tab + 1;
    }
}

std::string joinLine(const std::vector<std::string_view>& fields)
{
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) {
            line += '\t';
        }
        line += escapeField(fields[i]);
    }
    line += '\n';
    return line;
}

} // namespace quorvalen::sync

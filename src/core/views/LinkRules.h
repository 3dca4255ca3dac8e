#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Which texts in a note are web or mail links, and what opening one means. Only http, https,
// ftp and mailto links (and "www." addresses, opened as http) are ever handed to the desktop: a
// path or any other scheme in a note is never run.
namespace quorvalen::views {

// A link in a line of text, as byte offsets.
struct LinkSpan
{
    std::size_t start = 0;
    std::size_t length = 0;

    bool operator==(const LinkSpan&) const = default;
};

// The links of one line, in order. A link starts with "http://", "https://", "ftp://",
// "mailto:" or "www." (any letter case) at the start of the line or after a space or an opening
// bracket or quote, and runs to the next space, control character or one of < > "; punctuation
// that ends a sentence is not part of it.
std::vector<LinkSpan> findLinks(std::string_view line);

// The address to open for a link text, or nothing when the text is not an openable link.
std::optional<std::string> openableLink(std::string_view text);

} // namespace quorvalen::views

#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorvalen::sync {

// The sync files are lines of tab-separated fields. A field may hold anything a server sends, so
// '%', tabs, line ends and other control bytes are written as %XX.
[[nodiscard]] std::string escapeField(std::string_view text);
// False for a field with a broken escape.
[[nodiscard]] bool unescapeField(std::string_view text, std::string& out);

// The fields of one line, unescaped; false when any field is damaged.
[[nodiscard]] bool splitLine(std::string_view line, std::vector<std::string>& fields);
[[nodiscard]] std::string joinLine(const std::vector<std::string_view>& fields);

} // namespace quorvalen::sync

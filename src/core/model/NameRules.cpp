#include "core/model/NameRules.h"

#include <algorithm>

#include "core/base/Text.h"
#include "core/model/Messages.h"

namespace quorvalen::model {

namespace {

// File names may have 255 bytes; ".grp", ".acf" and the ".tmp" of an atomic save must fit too.
constexpr std::size_t LongestName = 247;

} // namespace

std::optional<std::string> nameProblem(std::string_view name)
{
    const bool badCharacter = std::any_of(name.begin(), name.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F;
    });
    if (isBlank(name) || name == "." || name == ".." || badCharacter || characterCount(name) > LongestName) {
        return std::string(messages::UnusableName);
    }
    if (name.size() > LongestName) {
        const std::size_t fitting = characterCount(truncateUtf8(name, LongestName));
        return fillPlaceholder(messages::NameTooLongForFile, std::to_string(fitting));
    }
    return std::nullopt;
}

} // namespace quorvalen::model

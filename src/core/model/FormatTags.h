#pragma once

#include <string_view>

namespace quorvalen::model {

// Format tags name the item layout of an account's group files. They are stored in every account
// file and sent on the network, so these values must never change.
inline constexpr std::string_view EarlierFormatTag = "{2B9D4E61-7A35-4C08-B1F2-93E6D05A7C18}";
inline constexpr std::string_view CurrentFormatTag = "{6F1C2A94-3B7E-4D52-9A0C-5E8B71D2F403}";

// Only an exact, case-sensitive match selects the current layout; anything else reads as the earlier one.
constexpr bool isCurrentFormat(std::string_view tag)
{
    return tag == CurrentFormatTag;
}

constexpr bool isKnownFormat(std::string_view tag)
{
    return tag == CurrentFormatTag || tag == EarlierFormatTag;
}

} // namespace quorvalen::model

#pragma once

#include <optional>
#include <set>
#include <string>

namespace quorvalen::model {

// The message that tells the user which group files could not be read whole, naming each group
// once; nothing when every group was read.
[[nodiscard]] std::optional<std::string> damagedGroupsMessage(const std::set<std::string>& damaged);

} // namespace quorvalen::model

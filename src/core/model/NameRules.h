#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorvalen::model {

// Group and account names become file and folder names. A name that is empty or only spaces, "." or "..",
// contains '/', '\' or a control character, or is too long for a file name could write outside
// its folder or fail later, so it is refused. Gives the message to show, or nothing when usable.
std::optional<std::string> nameProblem(std::string_view name);

} // namespace quorvalen::model

#include "core/model/DamagedGroups.h"

#include "core/base/Text.h"
#include "core/model/Messages.h"

namespace quorvalen::model {

std::optional<std::string> damagedGroupsMessage(const std::set<std::string>& damaged)
{
    if (damaged.empty()) {
        return std::nullopt;
    }
    std::string names;
    for (const std::string& name : damaged) {
        names += (names.empty() ? "'" : ", '") + displayText(name) + "'";
    }
    const std::string_view format = messages::DamagedGroups;
    const std::size_t at = format.find("%s");
    return std::string(format.substr(0, at)) + names + std::string(format.substr(at + 2));
}

} // namespace quorvalen::model

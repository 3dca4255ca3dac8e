/*
 * Joins the damaged groups' names, quoted and in the set's order, into one message; A and B become
 * 'A', 'B' in place of its placeholder.
 */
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
    return fillPlaceholder(messages::DamagedGroups, names);
}

} // namespace quorvalen::model

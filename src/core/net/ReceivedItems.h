#pragma once

#include <optional>
#include <string_view>

#include "core/model/ItemRef.h"
#include "core/model/ToDoItem.h"

namespace quorvalen::model {
class CToDoAccount;
}
namespace quorvalen::settings {
class CAppSettings;
}

namespace quorvalen::net {

// Puts an item that arrived from another computer into the open account: into the group named for
// received items, or else the group selected in the tree, without its note when notes of
// received items are turned off. The copy gets an id of its own there. Nothing is added when there
// is no such group (no account open).
std::optional<model::ItemRef> addReceivedItem(model::CToDoAccount& account,
                                              const settings::CAppSettings& settings,
                                              model::CToDoItem item,
                                              std::string_view selectedGroup);

} // namespace quorvalen::net

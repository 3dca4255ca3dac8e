#pragma once

#include <optional>
#include <string_view>

#include "core/model/ItemRef.h"
#include "core/model/ToDoItem.h"
#include "core/settings/AppSettings.h"

namespace quorvalen::model {
class CToDoAccount;
}

namespace quorvalen::net {

// Text on a note stays readable when its colours differ this much in contrast (the ratio of
// their relative luminances, 1 for equal colours, 21 for black on white).
inline constexpr double LeastReadableContrast = 2.0;
[[nodiscard]] double contrastRatio(Colour background, Colour text);

// An item from another computer must not make this program act without the user: its reminder
// keeps its time but never sends mail through the user's mail settings, and colours that would
// hide its text are replaced by the defaults of new notes.
[[nodiscard]] model::CToDoItem receivedItemMadeSafe(model::CToDoItem item, const settings::NoteColours& defaults);

// Puts an item that arrived from another computer into the open account: into the group named for
// received items, or else the group selected in the tree, without its note when notes of
// received items are turned off, and made safe as above. The copy gets an id of its own there. Nothing is added when
// there is no such group (no account open).
std::optional<model::ItemRef> addReceivedItem(model::CToDoAccount& account,
                                              const settings::CAppSettings& settings,
                                              model::CToDoItem item,
                                              std::string_view selectedGroup);

} // namespace quorvalen::net

#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QComboBox;

namespace quorvalen::gui {

// Fills a combo box with group names in the group tree's order (letter case aside), the given
// group chosen (compared without regard to case; none chosen when absent). Each entry keeps its
// stored name, so names that are not UTF-8 still find their group; a long name is shown cut short
// in its middle, with the whole of it as the entry's tip, so one long name cannot widen the dialog.
void fillGroupCombo(QComboBox& combo, std::vector<std::string> names, std::string_view chosen);

// The stored name of the chosen entry; nothing when none is chosen.
[[nodiscard]] std::optional<std::string> chosenGroup(const QComboBox& combo);

} // namespace quorvalen::gui

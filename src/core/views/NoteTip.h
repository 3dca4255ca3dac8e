#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/model/ToDoItem.h"

namespace quorvalen::views {

// The hover tip of a note's caption: the title (marked when completed), group, priority and due
// time, one per line ("\n"), with the parts between a pair of "^" meant to be drawn bold.
std::string noteTipText(const model::CToDoItem& item, std::string_view group);

// One piece of a tip line, drawn bold or not.
struct TipRun
{
    std::string text;
    bool bold = false;
    bool operator==(const TipRun&) const = default;
};

// A tip text split into lines of runs. A "^" without its partner makes the rest of the line bold.
std::vector<std::vector<TipRun>> tipLines(std::string_view text);

} // namespace quorvalen::views

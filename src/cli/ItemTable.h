#pragma once

#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/ToDoItem.h"

namespace quorvalen::cli {

// One row of the item table: an item and the name of its group, both borrowed.
struct ItemRow
{
    const std::string& group;
    const model::CToDoItem& item;
};

// A text as one table cell: shown as the desktop shows it, with control characters as spaces so
// that a row stays one line.
std::string cellText(std::string_view bytes);

// Writes a table with columns aligned by characters: the header, then row(0) to row(count - 1),
// each with as many cells as the header. Rows are asked for twice (for the widths, then for
// writing), so a large table is never held whole as text.
void writeTable(std::ostream& out,
                const std::vector<std::string>& header,
                std::size_t count,
                const std::function<std::vector<std::string>(std::size_t)>& row);

// Writes the items as a table: group, id, title, due, priority, done.
void writeItemTable(std::ostream& out, const std::vector<ItemRow>& rows);

} // namespace quorvalen::cli

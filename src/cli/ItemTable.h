#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "core/model/ToDoItem.h"

namespace quorvalen::cli {

// One row of the item table: an item and the name of its group, both borrowed.
struct ItemRow
{
    const std::string& group;
    const model::CToDoItem& item;
};

// Writes the items as a table with aligned columns: group, id, title, due, priority, done. Texts
// are shown as the desktop shows them; control characters become spaces so a row stays one line.
void writeItemTable(std::ostream& out, const std::vector<ItemRow>& rows);

} // namespace quorvalen::cli

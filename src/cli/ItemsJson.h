#pragma once

#include <ostream>
#include <vector>

#include "cli/ItemTable.h"

namespace quorvalen::cli {

// Items of several groups as a JSON array, one item a line: each in the form export writes, with
// its group's name added as "group". False when writing failed.
bool writeItemsJson(std::ostream& out, const std::vector<ItemRow>& rows);

} // namespace quorvalen::cli

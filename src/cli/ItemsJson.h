#pragma once

#include <ostream>
#include <string_view>
#include <vector>

#include "cli/Commands.h"
#include "cli/ItemTable.h"
#include "core/finders/DueItems.h"

namespace quorvalen::cli {

// Items of several groups as a JSON array, one item a line: each in the form export writes, with
// its group's name added as "group". False when writing failed.
bool writeItemsJson(std::ostream& out, const std::vector<ItemRow>& rows);

// Found items as --json asks (an empty array when none), or as the items table; nothingFound, when
// given, stands in for an empty table.
ExitCode
writeFoundItems(Invocation& call, const std::vector<finders::FoundItem>& found, std::string_view nothingFound = {});

} // namespace quorvalen::cli

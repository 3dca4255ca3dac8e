#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/ToDoGroup.h"

namespace quorvalen::cli {

// The account as JSON, one item a line: {"account": name, "groups": [{"name": ..., "items": [...]}]} with every
// field of every item. Times are seconds since 1970 UTC as the files store them. A text that is
// not valid UTF-8 is written readable (as Windows-1252) and also exactly, base64, in a companion
// field named with "Bytes" appended, which an import prefers. Written item by item, so that a large
// account is never held a second time as one document. False when writing failed.
bool writeAccountJson(std::ostream& out,
                      std::string_view accountName,
                      const std::vector<const model::CToDoGroup*>& groups);

// One item as a compact JSON object, appended to out. Members are in the order of their names and
// texts escaped as Qt's compact JSON writes them, so that files written before stay byte for byte
// the same. A groupName adds a "group" member (shown as the desktop shows group names).
void appendItemJson(std::string& out,
                    const model::CToDoItem& item,
                    std::optional<std::string_view> groupName = std::nullopt);

} // namespace quorvalen::cli

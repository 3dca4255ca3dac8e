#pragma once

#include <string>
#include <string_view>

namespace quorvalen::sync {

// Moves a renamed group's collection and item UIDs to its new name in the account's sync files,
// so that the next pass keeps it in step with the same collection instead of bringing the old
// name back from the server. False when a file could not be written; no sync files, no change.
bool renameGroupInSyncFiles(const std::string& accountFolder, std::string_view oldName, std::string_view newName);

// The group name for a collection's display name: the name itself where it can be one, else its
// last part after a '/' (servers report a calendar without a name by its path, "user/calendar"),
// with what a file name cannot hold left out.
std::string groupNameOf(std::string_view displayName);

} // namespace quorvalen::sync

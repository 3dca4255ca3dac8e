#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/sync/SyncSettings.h"

namespace quorvalen::sync {

// The text of one of the sync files of an account folder (Sync.conf, Sync.uids, Sync.state);
// nothing when it is missing or cannot be read.
[[nodiscard]] std::optional<std::string> readSyncFile(const std::string& accountFolder, std::string_view name);
// Replaces one of the sync files of an account folder atomically.
bool writeSyncFile(const std::string& accountFolder, std::string_view name, std::string_view text);

// The account folder's Sync.conf; the defaults when there is none.
[[nodiscard]] SyncSettings loadSyncSettings(const std::string& accountFolder);
bool saveSyncSettings(const std::string& accountFolder, const SyncSettings& settings);

} // namespace quorvalen::sync

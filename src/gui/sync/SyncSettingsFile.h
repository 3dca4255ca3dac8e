#pragma once

#include <string>

#include "core/sync/SyncSettings.h"

namespace quorvalen::gui {

// The sync settings of an account folder; defaults when the file is missing or unreadable.
sync::SyncSettings loadSyncSettings(const std::string& accountFolder);
// Written atomically; false when it could not be.
bool saveSyncSettings(const std::string& accountFolder, const sync::SyncSettings& settings);

} // namespace quorvalen::gui

/*
 * Loads and saves the sync settings of an account folder, leaving the text format to the core sync
 * code and the disk access to the file helpers.
 */
#include "gui/sync/SyncSettingsFile.h"

#include <cstdint>
#include <span>

#include "core/base/FileIo.h"
#include "core/sync/SyncState.h"

namespace quorvalen::gui {

namespace {

std::string settingsPath(const std::string& accountFolder)
{
    return accountFolder + "/" + std::string(sync::SettingsFileName);
}

} // namespace

sync::SyncSettings loadSyncSettings(const std::string& accountFolder)
{
    const auto bytes = readWholeFile(settingsPath(accountFolder));
    return bytes ? sync::readSettings(std::string(bytes->begin(), bytes->end())) : sync::SyncSettings{};
}

bool saveSyncSettings(const std::string& accountFolder, const sync::SyncSettings& settings)
{
    const std::string text = sync::writeSettings(settings);
    // The span only views the bytes of text, so text has to stay alive until the write returns.
    return writeFileAtomically(settingsPath(accountFolder),
                               std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

} // namespace quorvalen::gui

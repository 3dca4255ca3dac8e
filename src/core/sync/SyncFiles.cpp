/*
 * Turns the sync files of an account folder into text and back, with the settings pair built on
 * the same read and write helpers that serve the other sync files.
 */
#include "core/sync/SyncFiles.h"

#include <cstdint>
#include <span>

#include "core/base/FileIo.h"
#include "core/sync/SyncState.h"

namespace quorvalen::sync {

namespace {

std::string pathOf(const std::string& accountFolder, std::string_view name)
{
    // The view is copied because it cannot be appended directly; "/a" and "Sync.conf" give
    // "/a/Sync.conf".
    return accountFolder + "/" + std::string(name);
}

} // namespace

std::optional<std::string> readSyncFile(const std::string& accountFolder, std::string_view name)
{
    const auto bytes = readWholeFile(pathOf(accountFolder, name));
    if (!bytes) {
        return std::nullopt;
    }
    return std::string(bytes->begin(), bytes->end());
}

bool writeSyncFile(const std::string& accountFolder, std::string_view name, std::string_view text)
{
    // The length comes from the view, so the text needs no terminating zero.
    return writeFileAtomically(pathOf(accountFolder, name),
                               std::span(reinterpret_cast<const std::uint8_t*>(text.data()), // NOLINT: bytes of text
                                         text.size()));
}

SyncSettings loadSyncSettings(const std::string& accountFolder)
{
    const std::optional<std::string> text = readSyncFile(accountFolder, SettingsFileName);
    // An empty file that was read still goes through readSettings.
    return text ? readSettings(*text) : SyncSettings{};
}

bool saveSyncSettings(const std::string& accountFolder, const SyncSettings& settings)
{
    return writeSyncFile(accountFolder, SettingsFileName, writeSettings(settings));
}

} // namespace quorvalen::sync

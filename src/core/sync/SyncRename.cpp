#include "core/sync/SyncRename.h"

#include <cstdint>
#include <span>

#include "core/base/FileIo.h"
#include "core/base/Text.h"
#include "core/sync/SyncSettings.h"
#include "core/sync/SyncState.h"

namespace quorvalen::sync {

namespace {

bool rewrite(const std::string& path, const std::string& text)
{
    return writeFileAtomically(path,
                               std::span(reinterpret_cast<const std::uint8_t*>(text.data()), // NOLINT: bytes of text
                                         text.size()));
}

std::string textOf(const std::vector<std::uint8_t>& bytes)
{
    return {bytes.begin(), bytes.end()};
}

// No group has the new name yet, so a collection the state holds under it is that of a group
// deleted since the last pass. It moves to a name of its own, so that the two are not taken for
// one and its deletion still reaches the server.
bool renameState(const std::string& path, std::string_view oldName, std::string_view newName)
{
    const auto bytes = readWholeFile(path);
    std::optional<SyncState> state = bytes ? readState(textOf(*bytes)) : std::nullopt;
    if (!state || state->find(oldName) == nullptr) {
        return true;
    }
    if (CollectionState* deleted = state->find(newName); deleted != nullptr && !equalsNoCase(oldName, newName)) {
        std::string spare = std::string(newName) + " (deleted)";
        for (int n = 2; state->find(spare) != nullptr; ++n) {
            spare = std::string(newName) + " (deleted " + std::to_string(n) + ")";
        }
        deleted->group = spare;
    }
    state->find(oldName)->group = std::string(newName);
    return rewrite(path, writeState(*state));
}

bool renameUids(const std::string& path, std::string_view oldName, std::string_view newName)
{
    const auto bytes = readWholeFile(path);
    if (!bytes) {
        return true;
    }
    const ItemUids uids = readUids(textOf(*bytes));
    ItemUids moved;
    for (const ItemUid& entry : uids.entries()) {
        if (equalsNoCase(entry.group, oldName)) {
            moved.set(newName, entry.id, entry.created, entry.uid);
        } else if (!equalsNoCase(entry.group, newName)) { // those of a deleted group go
            moved.set(entry.group, entry.id, entry.created, entry.uid);
        }
    }
    return rewrite(path, writeUids(moved));
}

// A skipped group stays skipped under its new name (it must not reach the server by a rename), and
// a group keeps the collection chosen for it.
bool renameInSettings(const std::string& path, std::string_view oldName, std::string_view newName)
{
    const auto bytes = readWholeFile(path);
    if (!bytes) {
        return true;
    }
    SyncSettings settings = readSettings(textOf(*bytes));
    const bool skipped = settings.skips(oldName);
    const std::string* chosen = settings.chosenCollection(oldName);
    if (!skipped && chosen == nullptr) {
        return true;
    }
    const std::string url = chosen != nullptr ? *chosen : std::string();
    if (skipped) {
        std::erase_if(settings.skippedGroups, [&](const std::string& group) {
            return equalsNoCase(group, oldName) || equalsNoCase(group, newName);
        });
        settings.skippedGroups.emplace_back(newName);
    }
    if (!url.empty()) {
        std::erase_if(settings.chosenCollections, [&](const ChosenCollection& choice) {
            return equalsNoCase(choice.group, oldName) || equalsNoCase(choice.group, newName);
        });
        settings.chosenCollections.push_back({std::string(newName), url});
    }
    return rewrite(path, writeSettings(settings));
}

} // namespace

bool renameGroupInSyncFiles(const std::string& accountFolder, std::string_view oldName, std::string_view newName)
{
    // The skip first: should a later file fail, the group is still kept off the server.
    const bool skipped = renameInSettings(accountFolder + "/" + std::string(SettingsFileName), oldName, newName);
    const bool state = renameState(accountFolder + "/" + std::string(StateFileName), oldName, newName);
    const bool uids = renameUids(accountFolder + "/" + std::string(UidsFileName), oldName, newName);
    return skipped && state && uids;
}

} // namespace quorvalen::sync

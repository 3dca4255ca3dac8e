#include "core/sync/SyncRename.h"

#include <algorithm>

#include "core/base/Text.h"
#include "core/model/NameRules.h"
#include "core/sync/SyncFiles.h"
#include "core/sync/SyncState.h"

namespace quorvalen::sync {

namespace {

// No group has the new name yet, so a collection the state holds under it is that of a group
// deleted since the last pass. It moves to a name of its own, so that the two are not taken for
// one and its deletion still reaches the server.
bool renameState(const std::string& folder, std::string_view oldName, std::string_view newName)
{
    const std::optional<std::string> text = readSyncFile(folder, StateFileName);
    std::optional<SyncState> state = text ? readState(*text) : std::nullopt;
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
    return writeSyncFile(folder, StateFileName, writeState(*state));
}

bool renameUids(const std::string& folder, std::string_view oldName, std::string_view newName)
{
    const std::optional<std::string> text = readSyncFile(folder, UidsFileName);
    if (!text) {
        return true;
    }
    const ItemUids uids = readUids(*text);
    // Nothing under the old name: the rename was followed already (a pass took it from the server).
    if (std::none_of(uids.entries().begin(), uids.entries().end(), [&](const ItemUid& entry) {
            return equalsNoCase(entry.group, oldName);
        })) {
        return true;
    }
    ItemUids moved;
    for (const ItemUid& entry : uids.entries()) {
        if (equalsNoCase(entry.group, oldName)) {
            moved.set(newName, entry.id, entry.created, entry.uid);
        } else if (!equalsNoCase(entry.group, newName)) { // those of a deleted group go
            moved.set(entry.group, entry.id, entry.created, entry.uid);
        }
    }
    return writeSyncFile(folder, UidsFileName, writeUids(moved));
}

// A skipped group stays skipped under its new name (it must not reach the server by a rename), and
// a group keeps the collection chosen for it.
bool renameInSettings(const std::string& folder, std::string_view oldName, std::string_view newName)
{
    const std::optional<std::string> text = readSyncFile(folder, SettingsFileName);
    if (!text) {
        return true;
    }
    SyncSettings settings = readSettings(*text);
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
    return saveSyncSettings(folder, settings);
}

} // namespace

std::string groupNameOf(std::string_view displayName)
{
    if (!model::nameProblem(displayName)) {
        return std::string(displayName);
    }
    while (!displayName.empty() && (displayName.back() == '/' || displayName.back() == '\\')) {
        displayName.remove_suffix(1);
    }
    const std::size_t slash = displayName.find_last_of("/\\");
    displayName.remove_prefix(slash == std::string_view::npos ? 0 : slash + 1);
    std::string name;
    for (const char c : displayName) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7F) {
            name += c;
        }
    }
    constexpr std::size_t Longest = 100;
    if (name.size() > Longest) {
        std::size_t cut = Longest;
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) {
            --cut; // not inside a UTF-8 sequence
        }
        name.resize(cut);
    }
    return model::nameProblem(name) ? std::string("Tasks") : name;
}

bool renameGroupInSyncFiles(const std::string& accountFolder, std::string_view oldName, std::string_view newName)
{
    // The skip first: should a later file fail, the group is still kept off the server.
    const bool skipped = renameInSettings(accountFolder, oldName, newName);
    const bool state = renameState(accountFolder, oldName, newName);
    const bool uids = renameUids(accountFolder, oldName, newName);
    return skipped && state && uids;
}

} // namespace quorvalen::sync

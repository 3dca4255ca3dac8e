#include "core/sync/SyncRename.h"

#include <cstdint>
#include <span>

#include "core/base/FileIo.h"
#include "core/base/Text.h"
#include "core/sync/SyncState.h"

namespace quorvalen::sync {

namespace {

bool rewrite(const std::string& path, const std::string& text)
{
    return writeFileAtomically(path,
                               std::span(reinterpret_cast<const std::uint8_t*>(text.data()), // NOLINT: bytes of text
                                         text.size()));
}

} // namespace

bool renameGroupInSyncFiles(const std::string& accountFolder, std::string_view oldName, std::string_view newName)
{
    bool ok = true;
    const std::string statePath = accountFolder + "/" + std::string(StateFileName);
    if (const auto bytes = readWholeFile(statePath)) {
        if (std::optional<SyncState> state = readState(std::string(bytes->begin(), bytes->end()))) {
            if (CollectionState* collection = state->find(oldName)) {
                collection->group = std::string(newName);
                ok = rewrite(statePath, writeState(*state));
            }
        }
    }
    const std::string uidsPath = accountFolder + "/" + std::string(UidsFileName);
    if (const auto bytes = readWholeFile(uidsPath)) {
        const ItemUids uids = readUids(std::string(bytes->begin(), bytes->end()));
        ItemUids moved;
        for (const ItemUid& entry : uids.entries()) {
            moved.set(equalsNoCase(entry.group, oldName) ? newName : std::string_view(entry.group),
                      entry.id,
                      entry.created,
                      entry.uid);
        }
        ok = rewrite(uidsPath, writeUids(moved)) && ok;
    }
    return ok;
}

} // namespace quorvalen::sync

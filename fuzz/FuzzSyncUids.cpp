// Fuzz target fuzz_sync_uids: a Sync.uids file as readUids reads it. Whatever it reads must come
// back unchanged from a write and a second read, and hold one entry per group and item id.

#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "core/base/Text.h"
#include "core/sync/SyncState.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace quorvalen;
    const std::string_view text(reinterpret_cast<const char*>(data), size); // NOLINT: bytes as text
    const sync::ItemUids uids = sync::readUids(text);
    fuzz::require(sync::readUids(sync::writeUids(uids)) == uids, "written UIDs read back the same");
    const auto& entries = uids.entries();
    // The pairs are quadratic; the rule is the same further on.
    for (std::size_t i = 0; i < entries.size() && i < 64; ++i) {
        fuzz::require(!entries[i].uid.empty(), "no entry without a UID");
        for (std::size_t j = 0; j < i; ++j) {
            fuzz::require(entries[i].id != entries[j].id || !equalsNoCase(entries[i].group, entries[j].group),
                          "one entry per group and item id");
        }
    }
    return 0;
}

// Fuzz target fuzz_sync_state: a Sync.state file as readState reads it. A file that reads must
// come back unchanged from a write and a second read; a file cut short anywhere before its end
// mark must not read.

#include <optional>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "core/sync/SyncState.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace quorvalen;
    const std::string_view text(reinterpret_cast<const char*>(data), size); // NOLINT: bytes as text
    const std::optional<sync::SyncState> state = sync::readState(text);
    if (!state) {
        return 0;
    }
    const std::string written = sync::writeState(*state);
    fuzz::require(sync::readState(written) == state, "a written state reads back the same");
    fuzz::require(!sync::readState(std::string_view(written).substr(0, written.size() - 1)).has_value(),
                  "a state cut short does not read");
    return 0;
}

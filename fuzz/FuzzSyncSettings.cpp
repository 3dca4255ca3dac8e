// Fuzz target fuzz_sync_settings: a Sync.conf file as readSettings reads it. What it reads must
// come back unchanged from a write and a second read, and never hold a chosen collection off the
// server or a value out of range.

#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "core/sync/SyncSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace quorvalen;
    const std::string_view text(reinterpret_cast<const char*>(data), size); // NOLINT: bytes as text
    const sync::SyncSettings settings = sync::readSettings(text);
    fuzz::require(sync::readSettings(sync::writeSettings(settings)) == settings, "written settings read back the same");
    fuzz::require(settings.intervalMinutes >= 0 && settings.intervalMinutes <= 24 * 60, "the interval is in range");
    for (const sync::ChosenCollection& chosen : settings.chosenCollections) {
        fuzz::require(!sync::checkCollectionUrl(settings.server, chosen.url).has_value(),
                      "a chosen collection is on the server");
        fuzz::require(settings.chosenCollection(chosen.group) == &chosen.url, "one chosen collection per group");
    }
    return 0;
}

/*
 * Pins the behaviour of the two backends that other settings code relies on: the memory one keeps
 * typed values per key and can close a key, and the read-only one passes reads to an inner backend
 * while swallowing writes. The last test puts CAppSettings on top, so its calls run through both.
 */
#include <gtest/gtest.h>

#include "core/settings/AppSettings.h"
#include "core/settings/MemorySettingsBackend.h"
#include "core/settings/ReadOnlySettingsBackend.h"

namespace quorvalen::settings {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Reading with the wrong type gives nothing, as does a missing name or key. Rewriting b as a
// number keeps its place in the list, so the names stay b, a, c.
TEST(MemorySettingsBackend, KeepsTypesAndFirstWriteOrder)
{
    MemorySettingsBackend backend;
    ASSERT_TRUE(backend.writeString("K", "b", "text"));
    ASSERT_TRUE(backend.writeDword("K", "a", 7));
    ASSERT_TRUE(backend.writeBinary("K", "c", Bytes{1, 2, 3}));
    ASSERT_TRUE(backend.writeDword("K", "b", 8)); // replaced in place, now a number
    EXPECT_EQ(backend.valueNames("K"), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(backend.readDword("K", "b"), 8U);
    EXPECT_FALSE(backend.readString("K", "b"));
    EXPECT_FALSE(backend.readDword("K", "c"));
    EXPECT_EQ(backend.readBinary("K", "c"), (Bytes{1, 2, 3}));
    EXPECT_FALSE(backend.readDword("K", "missing"));
    EXPECT_FALSE(backend.readDword("Other", "a"));
    EXPECT_TRUE(backend.valueNames("Other").empty());
}

// Closing a key hides its values without deleting them, and affects no other key.
TEST(MemorySettingsBackend, UnavailableKeyNeitherReadsNorWrites)
{
    MemorySettingsBackend backend;
    ASSERT_TRUE(backend.writeDword("K", "a", 1));
    backend.setKeyAvailable("K", false);
    EXPECT_FALSE(backend.keyAvailable("K"));
    EXPECT_TRUE(backend.keyAvailable("L"));
    EXPECT_FALSE(backend.readDword("K", "a"));
    EXPECT_TRUE(backend.valueNames("K").empty());
    EXPECT_FALSE(backend.writeDword("K", "b", 2));
    backend.setKeyAvailable("K", true);
    // The value a is back, and the refused b left no trace.
    EXPECT_EQ(backend.valueNames("K"), std::vector<std::string>{"a"});
}

TEST(ReadOnlySettingsBackend, ReadsThroughAndDropsWrites)
{
    MemorySettingsBackend inner;
    ASSERT_TRUE(inner.writeDword("Preferences/Network", "Port", 4711));
    ASSERT_TRUE(inner.writeString("", "DefaultAccount", "/data/Work"));
    ReadOnlySettingsBackend readOnly(inner);
    CAppSettings settings(readOnly);
    EXPECT_EQ(settings.get<Setting::Port>(), 4711U);
    EXPECT_EQ(settings.get<Setting::DefaultAccount>(), "/data/Work");

    // Dropped writes still report success, so callers carry on as usual; only the inner backend
    // shows that nothing changed.
    EXPECT_TRUE(settings.set<Setting::Port>(5000));
    EXPECT_TRUE(settings.set<Setting::NoteFont>(defaultTitleFont()));
    EXPECT_TRUE(settings.addRecentComputers({"pc"}));
    EXPECT_EQ(inner.readDword("Preferences/Network", "Port"), 4711U);
    // Not even an empty key may be created by a dropped write.
    EXPECT_FALSE(inner.hasKey("Preferences/General"));
    EXPECT_FALSE(inner.hasKey("Preferences/MRU Computers"));

    inner.setKeyAvailable("Preferences/Network", false);
    // Availability comes from the inner backend and is not always true.
    EXPECT_FALSE(readOnly.keyAvailable("Preferences/Network"));
}

} // namespace
} // namespace quorvalen::settings

/*
 * Feeds version strings to versionText: one to four dotted numbers are padded with zeros to four
 * parts, and malformed input gives "Undetermined".
 */
#include "core/tips/ProgramVersion.h"

#include <gtest/gtest.h>

namespace quorvalen::tips {
namespace {

TEST(ProgramVersionTest, ShowsFourPartsOrUndetermined)
{
    // A part may be as large as 65535; 65536 makes the whole text undetermined instead of being
    // wrapped or cut.
    const struct
    {
        const char* version;
        const char* shown;
    } cases[] = {
        {"2.1.0.7", "Version 2.1.0.7"},
        {"0.1.0", "Version 0.1.0.0"},
        {"3", "Version 3.0.0.0"},
        {"65535.0.0.1", "Version 65535.0.0.1"},
        {"", "Undetermined"},
        {"1.2.3.4.5", "Undetermined"},
        {"1..2", "Undetermined"},
        {"1.2.", "Undetermined"},
        {"1.2-beta", "Undetermined"},
        {"65536.0", "Undetermined"},
        {"-1.0", "Undetermined"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(versionText(c.version), c.shown) << c.version;
    }
}

} // namespace
} // namespace quorvalen::tips

/*
 * Runs one list through filling, refusal, removal, renaming and clearing. Each step builds on the
 * state left by the one before, so the order of the calls matters.
 */
#include "core/model/QuickList.h"

#include <string>

#include <gtest/gtest.h>

namespace quorvalen::model {
namespace {

TEST(QuickList, HoldsTenDistinctItemsInOrder)
{
    CQuickList list;
    for (std::uint32_t id = 1; id <= CQuickList::Capacity; ++id) {
        EXPECT_TRUE(list.add("Work", id));
    }
    EXPECT_FALSE(list.add("Home", 1)); // full
    ASSERT_TRUE(list.remove("WORK", 3));
    // Nine entries remain here, so the refusal comes from the duplicate and not from a full list.
    EXPECT_FALSE(list.add("work", 4)); // already there, whatever the case
    EXPECT_TRUE(list.add("Home", 1));
    EXPECT_EQ(list.size(), CQuickList::Capacity);
    // Removing id 3 closed the gap: id 4 moved up to index 2.
    EXPECT_EQ(list.entry(2)->id, 4U);
    EXPECT_EQ(list.entry(9)->group, "Home");
    EXPECT_FALSE(list.entry(10));
    EXPECT_FALSE(list.remove("Work", 3));
    EXPECT_TRUE(list.contains("home", 1));
    list.renameGroup("WORK", "Jobs");
    EXPECT_EQ(list.entry(0)->group, "Jobs");
    EXPECT_EQ(list.entry(9)->group, "Home");
    list.clear();
    EXPECT_EQ(list.size(), 0U);
}

} // namespace
} // namespace quorvalen::model

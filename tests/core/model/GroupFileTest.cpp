/*
 * Checks how a group becomes bytes and a file, and how it is read back. The data is a four-byte
 * count, low byte first, followed by the item records one after another; the group's name comes
 * from the file name. The first tests save and load whole groups, including saves that fail. The
 * later ones feed in files that are cut short or carry a wrong count: reading must then report
 * failure but keep the whole items in front of the damage.
 */
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AllocationProbe.h"
#include "core/model/FormatTags.h"
#include "core/model/ToDoGroup.h"
#include "support/ItemBuilder.h"
#include "support/TempDir.h"

namespace quorvalen::model {
namespace {

using Bytes = std::vector<std::uint8_t>;
using test::fileBytes;
using test::folderEntries;
using test::ItemBuilder;
using test::TempDir;
using test::writeBytes;

// An unsaved group with ids 1 and 2. One item has every field filled and the other only a few, so
// a round trip covers both kinds.
CToDoGroup twoItems()
{
    CToDoGroup group("Work");
    group.addItem(ItemBuilder().everyField().title("first"));
    group.addItem(ItemBuilder().title("second").message("two").noteShown().alwaysOnTop());
    return group;
}

TEST(GroupFile, SaveWritesCountAndRecordsAtomically)
{
    TempDir dir;
    CToDoGroup group = twoItems();
    ASSERT_TRUE(group.isChanged());
    ASSERT_TRUE(group.save(dir.path().string(), CurrentFormatTag));
    EXPECT_FALSE(group.isChanged());
    const Bytes bytes = fileBytes(dir.path() / "Work.grp");
    EXPECT_EQ(bytes, group.toBytes(CurrentFormatTag));
    // The count of two items, with its low byte first.
    EXPECT_EQ((Bytes{bytes.begin(), bytes.begin() + 4}), (Bytes{2, 0, 0, 0}));
    // The temporary file used for writing must be gone again.
    EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{"Work.grp"});

    CToDoGroup loaded;
    ASSERT_TRUE(loaded.load((dir.path() / "Work.grp").string(), CurrentFormatTag));
    EXPECT_EQ(loaded.name(), "Work");
    EXPECT_EQ(loaded.items(), group.items());
    EXPECT_FALSE(loaded.isChanged());
}

TEST(GroupFile, EarlierLayoutSizes)
{
    CToDoGroup group("Old");
    CToDoItem item;
    item.noteFont.setFace("");
    group.addItem(item);
    // Each size is the four bytes of the count plus one record. The same item takes 107 bytes in
    // the earlier layout and 115 in the current one.
    EXPECT_EQ(group.toBytes(EarlierFormatTag).size(), 4U + 107U);
    EXPECT_EQ(group.toBytes(CurrentFormatTag).size(), 4U + 115U);
}

TEST(GroupFile, FailedSaveKeepsTheOldFileAndTheChangedFlag)
{
    TempDir dir;
    CToDoGroup group = twoItems();
    ASSERT_TRUE(group.save(dir.path().string(), CurrentFormatTag));
    const Bytes before = fileBytes(dir.path() / "Work.grp");
    // The good save cleared the changed flag, so it has to be set again before the failing one.
    group.addItem(ItemBuilder().title("third"));
    std::filesystem::create_directory(dir.path() / "Work.grp.tmp"); // the temporary file cannot be made
    EXPECT_FALSE(group.save(dir.path().string(), CurrentFormatTag));
    EXPECT_TRUE(group.isChanged());
    EXPECT_EQ(fileBytes(dir.path() / "Work.grp"), before);

    // Without a folder there is no path to write to: filePath gives an empty string rather than a
    // bare file name that would land in the working directory.
    EXPECT_FALSE(group.save("", CurrentFormatTag)); // no account open
    EXPECT_EQ(group.filePath(""), "");
    EXPECT_TRUE(group.isChanged());
}

TEST(GroupFile, FileOfOnlyAZeroCountIsAnEmptyGroup)
{
    TempDir dir;
    // Four zero bytes are a valid count of no items, not a damaged file.
    writeBytes(dir.path() / "Empty.grp", {0, 0, 0, 0});
    CToDoGroup group;
    ASSERT_TRUE(group.load((dir.path() / "Empty.grp").string(), CurrentFormatTag));
    EXPECT_EQ(group.name(), "Empty");
    EXPECT_EQ(group.size(), 0U);
    EXPECT_EQ(group.lastId(), 0U);
    // With a last id of 0, numbering starts at 1.
    EXPECT_EQ(group.addItem(ItemBuilder()), 1U);
}

TEST(GroupFile, NameIsTheFileTitle)
{
    TempDir dir;
    const CToDoGroup group = twoItems();
    // Only the last extension is taken off, so "Work.old.grp" is the group "Work.old", and its
    // path leads back to the same file.
    writeBytes(dir.path() / "Work.old.grp", group.toBytes(CurrentFormatTag));
    CToDoGroup loaded;
    ASSERT_TRUE(loaded.load((dir.path() / "Work.old.grp").string(), CurrentFormatTag));
    EXPECT_EQ(loaded.name(), "Work.old");
    EXPECT_EQ(loaded.filePath(dir.path().string()), (dir.path() / "Work.old.grp").string());
}

TEST(GroupFile, MissingFileLeavesTheGroupUntouched)
{
    TempDir dir;
    CToDoGroup group = twoItems();
    // The failed load must not have emptied or renamed the group before finding that the file is
    // missing.
    EXPECT_FALSE(group.load((dir.path() / "Nothing.grp").string(), CurrentFormatTag));
    EXPECT_EQ(group.name(), "Work");
    EXPECT_EQ(group.size(), 2U);
}

TEST(GroupFile, CutShortAtEveryPointFailsAndKeepsWholeItems)
{
    const CToDoGroup group = twoItems();
    const Bytes whole = group.toBytes(CurrentFormatTag);
    int kept = 0;
    // Tries each length from nothing to one byte short of the whole. Below four bytes not even the
    // count is complete.
    for (std::size_t cut = 0; cut < whole.size(); ++cut) {
        SCOPED_TRACE(cut);
        CToDoGroup loaded("Before");
        EXPECT_FALSE(loaded.readBytes(std::span(whole).first(cut), CurrentFormatTag));
        // Whatever was kept is whole: the first item, or nothing.
        ASSERT_LE(loaded.size(), 1U);
        if (loaded.size() == 1) {
            EXPECT_EQ(loaded.items()[0], group.items()[0]);
            ++kept;
        }
        // Raw bytes carry no name, so the group keeps the one it had.
        EXPECT_EQ(loaded.name(), "Before");
    }
    // Without this, a reader that threw everything away on failure would pass the loop.
    EXPECT_GT(kept, 0);
    CToDoGroup loaded;
    EXPECT_TRUE(loaded.readBytes(whole, CurrentFormatTag));
    EXPECT_EQ(loaded.items(), group.items());
}

TEST(GroupFile, CountThatTheDataCannotHoldIsRefusedWithoutAllocating)
{
    // The counts are 4294967295 with eight bytes behind it, 2147483647 with none, and 65536 with
    // four. None of them has room for a single record.
    const std::vector<Bytes> damaged = {
        {0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3, 4, 5, 6, 7, 8},
        {0xFF, 0xFF, 0xFF, 0x7F},
        {0x00, 0x00, 0x01, 0x00, 0, 0, 0, 0},
    };
    for (const Bytes& bytes : damaged) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        // Made after the trace text, so that building that string is not measured.
        test::AllocationProbe probe;
        CToDoGroup group;
        EXPECT_FALSE(group.readBytes(bytes, CurrentFormatTag));
        EXPECT_EQ(group.size(), 0U);
        // Reserving room for even the smallest of these counts, 65536 items, would go far beyond
        // this limit.
        EXPECT_LT(probe.largest(), 4096U);
    }
    // A count one larger than the items present fails after reading them.
    CToDoGroup big("Big");
    big.addItem(ItemBuilder().message(std::string(300, 'm')));
    big.addItem(ItemBuilder().message(std::string(300, 'n')));
    Bytes bytes = big.toBytes(CurrentFormatTag);
    // Changes the low byte of the count from 2 to 3; the other three bytes are zero.
    bytes[0] = 3;
    CToDoGroup group;
    EXPECT_FALSE(group.readBytes(bytes, CurrentFormatTag));
    EXPECT_EQ(group.size(), 2U);
}

// A count the remaining bytes cannot hold must not hide the whole items that are there: a file of
// three items cut short inside the second still gives the first.
TEST(GroupFile, ShortFileKeepsTheWholeItemsItHolds)
{
    CToDoGroup group("Long");
    for (const char* title : {"one", "two", "six"}) { // equal sizes
        group.addItem(ItemBuilder().title(title).message(std::string(60, 'm')));
    }
    const Bytes whole = group.toBytes(CurrentFormatTag);
    // Equal records let the size of one be worked out by taking off the count and dividing by
    // three, so the rows below can place their cuts.
    const std::size_t itemSize = (whole.size() - 4) / 3;
    // How many bytes of the file to keep, the count to write into it, and how many items must
    // survive.
    struct Case
    {
        std::size_t size;
        std::uint8_t count;
        std::size_t kept;
    };
    // The first two rows end 10 bytes into the second and the third record, so one and two items
    // are kept. The third row has all the data but claims 200 items, and all three stay. In the
    // last, 50 bytes are less than one record.
    for (const Case& row : {Case{4 + itemSize + 10, 3, 1},
                            Case{4 + 2 * itemSize + 10, 3, 2},
                            Case{whole.size(), 200, 3},
                            Case{4 + 50, 3, 0}}) {
        SCOPED_TRACE(row.size);
        Bytes bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(row.size));
        bytes[0] = row.count;
        CToDoGroup loaded;
        EXPECT_FALSE(loaded.readBytes(bytes, CurrentFormatTag));
        ASSERT_EQ(loaded.size(), row.kept);
        EXPECT_TRUE(std::equal(loaded.items().begin(), loaded.items().end(), group.items().begin()));
        // The last id follows the items that were kept, not the count in the file: with two items
        // kept it is 2.
        EXPECT_EQ(loaded.lastId(), row.kept);
    }
}

TEST(GroupFile, DeleteFile)
{
    TempDir dir;
    CToDoGroup group = twoItems();
    ASSERT_TRUE(group.save(dir.path().string(), CurrentFormatTag));
    EXPECT_TRUE(group.deleteFile(dir.path().string()));
    EXPECT_TRUE(folderEntries(dir.path()).empty());
    // There is no file left to delete, and the empty folder after it names no place to look.
    EXPECT_FALSE(group.deleteFile(dir.path().string()));
    EXPECT_FALSE(group.deleteFile(""));
}

} // namespace
} // namespace quorvalen::model

/*
 * Checks an all-or-nothing file write and a whole-file read against real files, with a fresh
 * TempDir in each test. Written files are read back, and files to be read are made, through the
 * test helpers, so an error in one direction cannot be hidden by the same error in the other. The
 * folder is listed as well, because a temporary file left behind counts as a failure just like
 * wrong contents.
 */
#include "core/base/FileIo.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "support/TempDir.h"

namespace quorvalen {
namespace {

using Bytes = std::vector<std::uint8_t>;
using test::fileBytes;
using test::folderEntries;
using test::TempDir;

TEST(FileIo, WriteAtomicallyCreatesAndReplacesLeavingNoTemporaryFile)
{
    TempDir dir;
    const std::string path = dir.file("a.grp");
    ASSERT_TRUE(writeFileAtomically(path, Bytes{1, 2, 3}));
    EXPECT_EQ(fileBytes(path), (Bytes{1, 2, 3}));
    // Shorter than the first write, so leftovers of the old three bytes would show.
    ASSERT_TRUE(writeFileAtomically(path, Bytes{9}));
    EXPECT_EQ(fileBytes(path), Bytes{9});
    // An empty buffer is a successful write: the file exists with size 0.
    ASSERT_TRUE(writeFileAtomically(path, Bytes{}));
    EXPECT_EQ(std::filesystem::file_size(path), 0U);
    EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{"a.grp"});
}

TEST(FileIo, FailedWriteKeepsTheOldFileWhole)
{
    TempDir dir;
    const std::string path = dir.file("a.grp");
    ASSERT_TRUE(writeFileAtomically(path, Bytes{1, 2, 3}));
    // The temporary file cannot be made when a folder stands in its place.
    std::filesystem::create_directory(path + ".tmp");
    EXPECT_FALSE(writeFileAtomically(path, Bytes{7, 7}));
    EXPECT_EQ(fileBytes(path), (Bytes{1, 2, 3}));

    // A missing parent folder is not created; the write just fails.
    EXPECT_FALSE(writeFileAtomically(dir.file("missing/b.grp"), Bytes{1}));
    EXPECT_FALSE(std::filesystem::exists(dir.file("missing")));
}

TEST(FileIo, FailedRenameRemovesTheTemporaryFile)
{
    TempDir dir;
    const std::string path = dir.file("folder");
    std::filesystem::create_directory(path);
    std::filesystem::create_directory(dir.file("folder/inside")); // not empty, so never replaced
    // Here the temporary file can be made and only the last step fails, so this is the path that
    // has to clean up.
    EXPECT_FALSE(writeFileAtomically(path, Bytes{1}));
    EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{"folder"});
}

TEST(FileIo, ReadWholeFile)
{
    TempDir dir;
    const std::string path = dir.file("a.acf");
    // A stop at the zero byte or a translation of line ends would change these four bytes.
    test::writeBytes(path, Bytes{0, 255, 10, 13});
    EXPECT_EQ(readWholeFile(path), (Bytes{0, 255, 10, 13}));
    test::writeBytes(path, Bytes{});
    // An empty file gives an empty buffer, which is not the same as the missing value for a file
    // that cannot be read.
    EXPECT_EQ(readWholeFile(path), Bytes{});
    EXPECT_FALSE(readWholeFile(dir.file("missing.acf")));
    EXPECT_FALSE(readWholeFile(""));
}

TEST(FileIo, ReadWholeFileRefusesWhatIsNoRegularFile)
{
    TempDir dir;
    // A folder named like an account file must neither be read nor make a huge buffer.
    std::filesystem::create_directory(dir.file("x.acf"));
    EXPECT_FALSE(readWholeFile(dir.file("x.acf")));
}

} // namespace
} // namespace quorvalen

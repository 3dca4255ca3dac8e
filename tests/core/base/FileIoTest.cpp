/*
 * Exercises whole-file reading, atomic replacement, private folders and crash-proof batches
 * against real temporary folders. The plain tests look only at what is left on disk, while those
 * with a RecordingFileSystem also check the order of the calls or make one of them fail. That
 * recorder still carries the calls out, so its log and the folder's contents can be compared. The
 * batch tests pair two calls: replaceFilesTogether is cut short, then finishInterruptedBatch has
 * to bring the folder to one of two permitted states.
 */
#include "core/base/FileIo.h"

#include <cerrno>
#include <filesystem>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "core/base/FileBatch.h"
#include "support/RecordingFileSystem.h"
#include "support/TempDir.h"

namespace quorvalen {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Calls = std::vector<std::string>;
using test::fileBytes;
using test::folderEntries;
using test::RecordingFileSystem;
using test::TempDir;

// Sets the process's umask for one test.
class ScopedUmask
{
public:
    // umask sets the new mask and returns the old one in a single call, so this initializer both
    // applies and saves. The mask belongs to the whole process, so other threads see it too.
    explicit ScopedUmask(mode_t mask)
        : m_previous(::umask(mask))
    {}
    // A copy would restore the mask a second time, possibly after another scope had set its own.
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;
    ~ScopedUmask() { ::umask(m_previous); }

private:
    mode_t m_previous;
};

std::filesystem::perms permissionsOf(const std::string& path)
{
    return std::filesystem::status(path).permissions();
}

TEST(FileIo, WriteAtomicallyCreatesAndReplacesLeavingNoTemporaryFile)
{
    TempDir dir;
    const std::string path = dir.file("a.grp");
    ASSERT_TRUE(writeFileAtomically(path, Bytes{1, 2, 3}));
    EXPECT_EQ(fileBytes(path), (Bytes{1, 2, 3}));
    ASSERT_TRUE(writeFileAtomically(path, Bytes{9}));
    EXPECT_EQ(fileBytes(path), Bytes{9});
    // Empty content is a valid write: the file stays, with a length of 0.
    ASSERT_TRUE(writeFileAtomically(path, Bytes{}));
    EXPECT_EQ(std::filesystem::file_size(path), 0U);
    // The whole folder is listed, so a leftover a.grp.tmp would show up here.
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

    // A missing parent folder makes the write fail; it is not created on the way.
    EXPECT_FALSE(writeFileAtomically(dir.file("missing/b.grp"), Bytes{1}));
    EXPECT_FALSE(std::filesystem::exists(dir.file("missing")));
}

TEST(FileIo, FailedRenameRemovesTheTemporaryFile)
{
    TempDir dir;
    const std::string path = dir.file("folder");
    std::filesystem::create_directory(path);
    std::filesystem::create_directory(dir.file("folder/inside")); // not empty, so never replaced
    // The temporary file is made beside the folder and can be written; the failure comes at the
    // rename. The listing below then proves that the temporary file was cleaned up.
    EXPECT_FALSE(writeFileAtomically(path, Bytes{1}));
    EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{"folder"});
}

TEST(FileIo, ReplacingSyncsTheNewFileBeforeTheRenameAndTheFolderAfterIt)
{
    TempDir dir;
    RecordingFileSystem files;
    // The recorder logs last path components, not full paths, so the expected folder name is cut
    // down likewise.
    const std::string folder = dir.path().filename().string();
    ASSERT_EQ(replaceFile(files, dir.file("a.grp"), Bytes{1, 2}), 0);
    // Syncing before the rename keeps a crash from leaving the final name on data that never
    // reached the disk. Syncing the folder afterwards makes the rename itself durable.
    EXPECT_EQ(files.calls,
              (Calls{"create a.grp.tmp",
                     "write a.grp.tmp",
                     "sync a.grp.tmp",
                     "close a.grp.tmp",
                     "rename a.grp.tmp a.grp",
                     "syncFolder " + folder}));
    EXPECT_EQ(fileBytes(dir.file("a.grp")), (Bytes{1, 2}));
}

TEST(FileIo, AFailingStepKeepsTheOldFileAndSaysWhy)
{
    // Each row fails one step with its own errno value, which replaceFile must return unchanged.
    // The old content is {1} and the new {2}, so the last column tells which version survived.
    const struct
    {
        const char* step;
        int error;
        Bytes left; // what the file holds afterwards
    } cases[] = {
        {"create", EACCES, {1}},
        {"write", ENOSPC, {1}},
        {"sync", EIO, {1}},
        {"close", EDQUOT, {1}},
        {"rename", EROFS, {1}},
        // Once renamed the new file is in place; only its durability is in doubt, and that is told.
        {"syncFolder", EIO, {2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        TempDir dir;
        test::writeBytes(dir.file("a.grp"), Bytes{1});
        RecordingFileSystem files;
        // The added space matters: "sync" alone is also the beginning of "syncFolder", so the two
        // rows could not be told apart.
        files.fail(std::string(c.step) + " ", c.error);
        EXPECT_EQ(replaceFile(files, dir.file("a.grp"), Bytes{2}), c.error);
        EXPECT_EQ(fileBytes(dir.file("a.grp")), c.left);
        EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{"a.grp"});
    }
}

TEST(FileIo, ReasonsInWords)
{
    EXPECT_EQ(fileErrorText(ENOSPC), "the disk is full");
    EXPECT_EQ(fileErrorText(EDQUOT), "the disk is full");
    EXPECT_EQ(fileErrorText(EACCES), "no permission to write there");
    EXPECT_EQ(fileErrorText(EROFS), "the file system is read-only");
    // EMLINK stands for an error without a wording fixed here; some text must still come back.
    EXPECT_FALSE(fileErrorText(EMLINK).empty());
}

TEST(FileIo, ReplacedFilesArePrivateWhateverTheUmask)
{
    // Under 022 a file created with the common mode 0666 would end up as 0644, so the 0600
    // expected below cannot come from the umask.
    const ScopedUmask usual(022);
    TempDir dir;
    const std::string path = dir.file("a.grp");
    ASSERT_TRUE(writeFileAtomically(path, Bytes{1}));
    EXPECT_EQ(permissionsOf(path), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // A file made readable by others is private again once written.
    std::filesystem::permissions(path, std::filesystem::perms::all);
    // The replacement must not inherit the mode of the file it replaces.
    ASSERT_TRUE(writeFileAtomically(path, Bytes{2}));
    EXPECT_EQ(permissionsOf(path), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST(FileIo, PrivateFoldersAreMadeAndTightened)
{
    const ScopedUmask usual(022);
    TempDir dir;
    const std::string nested = dir.file("a/b");
    ASSERT_EQ(makePrivateFolder(nested), 0);
    // The parent made on the way is as private as the folder asked for. An ordinary mkdir with
    // 0777 would give 0755 under this umask.
    EXPECT_EQ(permissionsOf(dir.file("a")), std::filesystem::perms::owner_all);
    EXPECT_EQ(permissionsOf(nested), std::filesystem::perms::owner_all);
    std::filesystem::permissions(nested, std::filesystem::perms::all);
    // An existing folder is a success too, but its mode is brought back from 0777 to 0700.
    ASSERT_EQ(makePrivateFolder(nested), 0);
    EXPECT_EQ(permissionsOf(nested), std::filesystem::perms::owner_all);
    test::writeBytes(dir.file("file"), Bytes{});
    EXPECT_EQ(makePrivateFolder(dir.file("file")), ENOTDIR);
    // A shared folder (sticky, like /tmp) named as the data folder is left as it is.
    const std::filesystem::perms sharedMode = std::filesystem::perms::all | std::filesystem::perms::sticky_bit;
    std::filesystem::permissions(nested, sharedMode);
    ASSERT_EQ(makePrivateFolder(nested), 0);
    EXPECT_EQ(permissionsOf(nested), sharedMode);
}

TEST(FileBatch, ACrashAtAnyCallLeavesEveryFileOldOrEveryFileNew)
{
    // Cut after every call in turn; whatever was on disk then is completed or undone by the next
    // open, and other files of the folder stay as they were.
    const std::vector<BatchFile> batch = {{"a.grp", {2}}, {"b.grp", {2, 2}}, {"c.acf", {2, 2, 2}}};
    // Counted in a run without a crash, so the loop below reaches every call even when the
    // sequence grows. That run has no old a.grp, hence the count must not depend on whether a file
    // is being replaced.
    std::size_t callsOfWholeBatch = 0;
    {
        TempDir dir;
        RecordingFileSystem files;
        ASSERT_EQ(replaceFilesTogether(files, dir.path().string(), batch), 0);
        callsOfWholeBatch = files.calls.size();
    }
    // The upper bound is included: with cut equal to the full count nothing is interrupted, and
    // that is the one run that must return 0.
    for (std::size_t cut = 0; cut <= callsOfWholeBatch; ++cut) {
        SCOPED_TRACE(cut);
        TempDir dir;
        test::writeBytes(dir.file("a.grp"), Bytes{1});
        // Not part of the batch, though it ends in .tmp: recovery must not delete by that suffix
        // alone.
        test::writeBytes(dir.file("other.tmp"), Bytes{9});
        RecordingFileSystem files;
        files.crashAfter(cut);
        const int error = replaceFilesTogether(files, dir.path().string(), batch);
        EXPECT_EQ(error == 0, cut == callsOfWholeBatch);
        RecordingFileSystem afterRestart;
        finishInterruptedBatch(afterRestart, dir.path().string());
        // c.acf did not exist before, so its presence after recovery tells which of the two
        // outcomes to expect for the whole batch.
        const bool landed = std::filesystem::exists(dir.file("c.acf"));
        EXPECT_EQ(fileBytes(dir.file("a.grp")), landed ? Bytes{2} : Bytes{1});
        if (landed) {
            EXPECT_EQ(fileBytes(dir.file("b.grp")), (Bytes{2, 2}));
            EXPECT_EQ(folderEntries(dir.path()), (std::vector<std::string>{"a.grp", "b.grp", "c.acf", "other.tmp"}));
        } else {
            EXPECT_EQ(folderEntries(dir.path()), (std::vector<std::string>{"a.grp", "other.tmp"}));
        }
    }
}

TEST(FileBatch, ADamagedOrHostileJournalUndoesTheBatch)
{
    // The first journal lacks its closing "end" line, the second names a path outside the folder.
    // In both cases the journal and a.grp.tmp must go, and no a.grp may appear.
    for (const std::string journal : {"files replaced together\na.grp\n", "files replaced together\n../a.grp\nend\n"}) {
        SCOPED_TRACE(journal);
        TempDir dir;
        test::writeBytes(dir.file("a.grp.tmp"), Bytes{2});
        test::writeBytes(dir.file(BatchJournalName), Bytes(journal.begin(), journal.end()));
        RecordingFileSystem files;
        finishInterruptedBatch(files, dir.path().string());
        EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{});
    }
}

TEST(FileIo, ReadWholeFile)
{
    TempDir dir;
    const std::string path = dir.file("a.acf");
    // Zero, 255 and both line-end bytes show that nothing is cut at a NUL or translated as text.
    test::writeBytes(path, Bytes{0, 255, 10, 13});
    EXPECT_EQ(readWholeFile(path), (Bytes{0, 255, 10, 13}));
    test::writeBytes(path, Bytes{});
    // An empty file gives an empty buffer, which differs from the missing result for a file that
    // is not there.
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

/*
 * Checks how an account reaches the disk: which files a save writes, with which permissions, and
 * what remains when a write fails or the program dies in the middle. The fixture's file system
 * notes its calls as text and can be told to fail a named call or to stop after a number of them.
 * Tests usually open an account, change it, arm such a failure, save, and then look at the folder
 * or open the account again. The last test takes the other way out, a copy of the changed groups
 * in a separate folder that is later put back.
 */
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "core/model/FormatTags.h"
#include "core/model/RecoveryCopy.h"
#include "support/AccountFixture.h"
#include "support/ItemBuilder.h"

namespace quorvalen::model {
namespace {

using test::ItemBuilder;
using Calls = std::vector<std::string>;

class AccountSave : public test::AccountFixture
{
protected:
    // The calls that wrote or replaced the named file.
    [[nodiscard]] std::size_t writesOf(const std::string& name) const
    {
        // A file is written under a temporary name and then renamed over the real one, so for
        // "Work.grp" the call counted is "rename Work.grp.tmp Work.grp".
        return static_cast<std::size_t>(
            std::count(fileSystem.calls.begin(), fileSystem.calls.end(), "rename " + name + ".tmp " + name));
    }
};

TEST_F(AccountSave, TheAccountFileIsWrittenOnlyWhenItsContentChanges)
{
    makeAccount("Home", {{"Work", {ItemBuilder()}}});
    ASSERT_EQ(open("Home"), OpenResult::Opened);
    ASSERT_TRUE(account->setTitle("Work", 1, "changed"));
    // Forgets the calls made so far, so the counts cover just the two saves and the closing.
    fileSystem.clear();
    ASSERT_TRUE(account->save(CurrentFormatTag));
    ASSERT_TRUE(account->save(CurrentFormatTag));
    account->closeAccount();
    // A new title changes the group and not the account file. The group is written once, because
    // the second save and the closing find nothing left to write.
    EXPECT_EQ(writesOf("Home.acf"), 0U);
    EXPECT_EQ(writesOf("Work.grp"), 1U);

    // An account file that no longer says what it should (here: lost) is written again.
    std::filesystem::remove(accountFolder("Home") / "Home.acf.tmp");
    // The account file records the format tag, so saving an account of the earlier format with the
    // current tag changes its content and it must be written.
    makeAccount("Old", {{"Work", {ItemBuilder()}}}, EarlierFormatTag);
    ASSERT_EQ(open("Old"), OpenResult::Opened);
    fileSystem.clear();
    ASSERT_TRUE(account->save(CurrentFormatTag));
    EXPECT_EQ(writesOf("Old.acf"), 1U);
    EXPECT_EQ(accountFileOf(accountFolder("Old"))->formatTag, CurrentFormatTag);
}

TEST_F(AccountSave, AccountFoldersAndFilesArePrivateWhateverTheUmask)
{
    namespace fs = std::filesystem;
    // With this mask, files and folders made the ordinary way could be read by everyone, so the
    // private permissions below must have been set on purpose. The mask belongs to the whole
    // process and is therefore put back afterwards.
    const mode_t previous = ::umask(022);
    ASSERT_EQ(account->newAccount("Home"), OpenResult::Opened);
    ASSERT_TRUE(account->save(CurrentFormatTag));
    const fs::path folder = accountFolder("Home");
    EXPECT_EQ(fs::status(folder).permissions(), fs::perms::owner_all);
    EXPECT_EQ(fs::status(folder / "Home.acf").permissions(), fs::perms::owner_read | fs::perms::owner_write);
    // Made open by an older version: tightened when next written.
    fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_exec);
    const std::string group = account->groupNames().at(0);
    fs::permissions(folder / (group + ".grp"), fs::perms::all);
    // Gives the group something to save; an unchanged group would not be written, and its
    // permissions would stay open.
    account->addItem(group, ItemBuilder().build());
    ASSERT_TRUE(account->save(CurrentFormatTag));
    ::umask(previous);
    EXPECT_EQ(fs::status(folder).permissions(), fs::perms::owner_all);
    EXPECT_EQ(fs::status(folder / (group + ".grp")).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(AccountSave, AFailedSaveSaysWhyAndWhichGroupsAndTheNextGoodOneClearsIt)
{
    // Work and Play are changed and Rest is not, so Rest must not appear among the groups that
    // failed.
    makeAccount("Home", {{"Work", {ItemBuilder()}}, {"Play", {ItemBuilder()}}, {"Rest", {ItemBuilder()}}});
    ASSERT_EQ(open("Home"), OpenResult::Opened);
    ASSERT_TRUE(account->setTitle("Work", 1, "w"));
    ASSERT_TRUE(account->setTitle("Play", 1, "p"));
    fileSystem.fail("write Work.grp.tmp", ENOSPC);
    EXPECT_FALSE(account->save(CurrentFormatTag));
    EXPECT_EQ(account->lastSaveProblem(), (SaveProblem{ENOSPC, false, {"Work"}}));
    EXPECT_TRUE(account->group("Work")->isChanged());
    EXPECT_FALSE(account->group("Play")->isChanged()); // what could be written was
    EXPECT_TRUE(account->hasUnsavedChanges());

    // Takes the failure away, so the same save can now go through.
    fileSystem.fail({}, 0);
    EXPECT_TRUE(account->save(CurrentFormatTag));
    EXPECT_FALSE(account->lastSaveProblem().any());
    EXPECT_FALSE(account->hasUnsavedChanges());
}

TEST_F(AccountSave, OpeningRemovesWhatAKilledSaveLeftButNotOtherFiles)
{
    makeAccount("Home", {{"Work", {ItemBuilder().title("kept")}}});
    const std::filesystem::path folder = accountFolder("Home");
    // The first three are temporary names an account itself uses and must go. "notes.tmp" only
    // shares the ending and belongs to someone else.
    for (const char* name : {"Work.grp.tmp", "Home.acf.tmp", "Sync.state.tmp", "notes.tmp"}) {
        test::writeBytes(folder / name, {1, 2});
    }
    ASSERT_EQ(open("Home"), OpenResult::Opened);
    EXPECT_EQ(test::folderEntries(folder), (std::vector<std::string>{"Home.acf", "Work.grp", "notes.tmp"}));
    // The half-written temporary file must not take the place of the real one.
    EXPECT_EQ(account->group("Work")->items().at(0).title, "kept");
}

TEST_F(AccountSave, SavedTogetherEverythingLandsOrNothingDoesWhereverItIsCut)
{
    // As an import into a new account does: the account file and two groups in one save.
    const auto importInto = [this](std::size_t cut) {
        // Lets this many file system calls through and then stops, as if the program had been
        // killed at that point.
        fileSystem.crashAfter(cut);
        EXPECT_EQ(account->newAccount("Copy", FirstRunContent::Leave), OpenResult::Opened);
        for (const char* group : {"Work", "Play"}) {
            account->addGroup(group);
            account->addItem(group, ItemBuilder().title(group).build());
        }
        return account->save(CurrentFormatTag, SaveScope::Together);
    };
    std::size_t callsOfWholeSave = 0;
    std::size_t landed = 0;
    {
        // The largest possible number means no cut. This run exists to count the calls of a whole
        // import.
        ASSERT_TRUE(importInto(std::size_t(-1)));
        // Read before closing, so that calls made by closeAccount do not count.
        callsOfWholeSave = fileSystem.calls.size();
        account->closeAccount();
        std::filesystem::remove_all(accountFolder("Copy"));
    }
    // The highest cut is one below the full count, so each run lacks at least the last call and
    // must report failure.
    for (std::size_t cut = 0; cut < callsOfWholeSave; ++cut) {
        SCOPED_TRACE(cut);
        fileSystem.clear();
        EXPECT_FALSE(importInto(cut));
        restart(); // the killed program's lock goes with it
        // The cut is lifted before opening, because the open has its own work on the disk:
        // completing the save or clearing it away.
        fileSystem.crashAfter(std::size_t(-1));
        // If the account opens, both groups must be there with their item. An account with only
        // one of them is the half-done state this test rules out.
        if (open("Copy") == OpenResult::Opened) {
            std::vector<std::string> names = account->groupNames();
            std::sort(names.begin(), names.end()); // in the folder's order
            EXPECT_EQ(names, (std::vector<std::string>{"Play", "Work"}));
            EXPECT_EQ(account->group("Work")->size(), 1U);
            account->closeAccount();
            ++landed;
        } else {
            // Nothing landed, and the open has cleared what the cut left (the fake lock makes no file).
            EXPECT_EQ(test::folderEntries(accountFolder("Copy")), std::vector<std::string>{});
        }
        // The next cut has to begin without the account, as the first did.
        std::filesystem::remove_all(accountFolder("Copy"));
        restart();
    }
    // If no cut ended with an account, only the "nothing landed" side would have been tested.
    EXPECT_GT(landed, 0U); // cuts after the journal was written are completed
}

TEST_F(AccountSave, ARecoveryCopyHoldsTheChangedGroupsAndGoesBackWhole)
{
    // Spare stays unchanged and must therefore be missing from the copy.
    makeAccount("Home", {{"Work", {ItemBuilder().title("old")}}, {"Spare", {}}});
    ASSERT_EQ(open("Home"), OpenResult::Opened);
    ASSERT_TRUE(account->setTitle("Work", 1, "typed"));
    const test::TempDir unsaved;
    const std::string root = (unsaved.path() / "state").string();

    // A copy that cannot be written whole leaves nothing behind.
    fileSystem.fail("write Work.grp.tmp", ENOSPC);
    EXPECT_EQ(writeRecoveryCopy(fileSystem, *account, root).error, ENOSPC);
    EXPECT_EQ(test::folderEntries(root), std::vector<std::string>{});
    fileSystem.fail({}, 0);

    const RecoveryWrite written = writeRecoveryCopy(fileSystem, *account, root);
    ASSERT_EQ(written.error, 0);
    // The account file goes along with the one changed group.
    EXPECT_EQ(test::folderEntries(written.folder), (std::vector<std::string>{"Home.acf", "Work.grp"}));
    // A loose file and an empty folder in the same place must both be passed over by the search.
    test::writeBytes(unsaved.path() / "state" / "stray.txt", {1});
    std::filesystem::create_directory(unsaved.path() / "state" / "not a copy");
    const std::vector<RecoveryCopy> copies = findRecoveryCopies(root);
    // The copy knows which account folder it came from and which groups it holds; restoring relies
    // on both.
    ASSERT_EQ(copies, (std::vector<RecoveryCopy>{{written.folder, accountFolder("Home").string(), {"Work"}}}));
    // The failure is limited to the account's own folder, so the copy is not touched by it.
    fileSystem.fail("write Work.grp.tmp", ENOSPC, accountFolder("Home").string());
    account->closeAccount(); // the disk is full: the title does not reach the account
    fileSystem.fail({}, 0);
    // Read straight from the file, to show that "typed" now exists only in the copy.
    CToDoGroup onDisk;
    ASSERT_TRUE(onDisk.load(groupFile("Home", "Work").string(), CurrentFormatTag));
    ASSERT_EQ(onDisk.items().at(0).title, "old");

    // An account that is gone keeps its copy; one that is there gets the groups back.
    RecoveryCopy elsewhere = copies[0];
    // Points to an account folder that does not exist.
    elsewhere.accountFolder = accountFolder("Gone").string();
    EXPECT_EQ(restoreRecoveryCopy(fileSystem, elsewhere), ENOENT);
    EXPECT_TRUE(std::filesystem::exists(written.folder));
    ASSERT_EQ(restoreRecoveryCopy(fileSystem, copies[0]), 0);
    // After a successful return the copy is removed, so it cannot later overwrite newer work.
    EXPECT_FALSE(std::filesystem::exists(written.folder));
    ASSERT_EQ(open("Home"), OpenResult::Opened);
    EXPECT_EQ(account->group("Work")->items().at(0).title, "typed");
}

} // namespace
} // namespace quorvalen::model

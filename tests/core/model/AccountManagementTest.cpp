/*
 * Runs the operations on whole account folders (listing, importing, renaming and deleting) against
 * real folders on disk. The tests lay out accounts, broken files or links, make the call, and then
 * check the folders, the messages shown, or both. Renaming and deleting also take the fixture's
 * account object and refuse when it holds the named account open. An account folder, the .acf file
 * in it and the path stored in that file must agree, and many checks follow from that.
 */
#include "core/model/AccountManagement.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/model/AccountFile.h"
#include "core/model/Messages.h"
#include "support/AccountFixture.h"
#include "support/ItemBuilder.h"

namespace quorvalen::model {
namespace {

namespace fs = std::filesystem;
using test::fileBytes;
using test::ItemBuilder;
using AccountManagement = test::AccountFixture;

// Wraps one expected text in a list, ready to compare with messageTexts(). The comparison holds
// only if nothing else was shown.
std::vector<std::string> texts(std::string_view text)
{
    return {std::string(text)};
}

// Accounts that cannot be opened are listed too, with the reason, so they never vanish unexplained.
TEST_F(AccountManagement, ListingShowsEveryAccountAndWhyItCannotBeOpened)
{
    using enum AccountFileState;
    makeAccount("Work", {});
    makeAccount("Home", {}, EarlierFormatTag);
    writeAccountFile("Stale", CurrentFormatTag, "/no/such/folder");
    writeAccountFile("Foreign", "{00000000-0000-0000-0000-000000000000}");
    // A folder with neither an account file nor a group file stays out of the list; "Lost" below
    // still has a group file, so it is listed as Missing.
    fs::create_directory(accountFolder("Empty"));
    fs::create_directory(accountFolder("Cut"));
    test::writeBytes(accountFolder("Cut") / "Cut.acf", {1, 2});
    makeAccount("Lost", {{"Work", {}}});
    fs::remove(accountFolder("Lost") / "Lost.acf");
    test::writeBytes(dataDir.path() / "Loose.acf", accountFileBytes(CurrentFormatTag, "x"));
    // A valid start followed by gigabytes is not read at all.
    writeAccountFile("Huge");
    // 4 << 30 is 4 GiB, past what a 32-bit int can hold, hence the wide type. Growing the file by
    // resizing spares the test from writing the contents itself.
    fs::resize_file(accountFolder("Huge") / "Huge.acf", std::uintmax_t{4} << 30);

    // Sorted by name, whatever order the accounts were created in. Loose.acf is absent because it
    // lies directly in the data folder rather than in a folder of its own.
    EXPECT_EQ(listAccounts(dataDir.path().string()),
              (std::vector<AccountEntry>{{"Cut", Damaged},
                                         {"Foreign", UnknownFormat},
                                         {"Home", Usable},
                                         {"Huge", Damaged},
                                         {"Lost", Missing},
                                         {"Stale", FolderMoved},
                                         {"Work", Usable}}));
    EXPECT_TRUE(listAccounts((dataDir.path() / "missing").string()).empty());

    EXPECT_EQ(accountNotOpenedMessage(Damaged), "The account could not be opened (damaged account file).");
    // A usable account has no problem to put in brackets, so the plain message comes back.
    EXPECT_EQ(accountNotOpenedMessage(Usable), messages::AccountNotOpened);
    for (const auto state : {Missing, Damaged, UnknownFormat, FolderMoved}) {
        EXPECT_FALSE(accountProblemText(state).empty());
    }
}

TEST_F(AccountManagement, ImportCopiesGroupsAndKeepsTheEarlierTag)
{
    test::TempDir elsewhere;
    const fs::path source = elsewhere.path() / "Old";
    fs::create_directory(source);
    test::writeBytes(source / "Old.acf", accountFileBytes(EarlierFormatTag, source.string()));
    test::writeBytes(source / "Errands.grp", {1, 2, 3});
    test::writeBytes(elsewhere.path() / "secret.grp", {9});
    // The link leads out of the source folder; copying what it points to would pull a foreign file
    // into the account.
    fs::create_symlink(elsewhere.path() / "secret.grp", source / "Linked.grp");

    EXPECT_EQ(checkImportFolder(source.string(), dataDir.path().string()), ImportCheck::Importable);
    // With a trailing slash, filename() of a path is empty, so the name "Old" has to be worked out
    // without relying on that last part.
    ASSERT_TRUE(importAccount(source.string() + "/", dataDir.path().string(), prompts));
    EXPECT_TRUE(messageTexts().empty());

    const auto file = accountFileOf(accountFolder("Old"));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->formatTag, EarlierFormatTag);
    // The imported file must name its new folder, not the source it was copied from.
    EXPECT_EQ(file->folderPath, accountFolder("Old").string());
    EXPECT_EQ(fileBytes(accountFolder("Old") / "Errands.grp"), (std::vector<std::uint8_t>{1, 2, 3}));
    // symlink_status looks at the link itself, so a copied link would be seen even if its target
    // were gone.
    EXPECT_FALSE(fs::exists(fs::symlink_status(accountFolder("Old") / "Linked.grp")));
    EXPECT_EQ(listAccounts(dataDir.path().string()), (std::vector<AccountEntry>{{"Old", AccountFileState::Usable}}));

    EXPECT_EQ(checkImportFolder(accountFolder("Old").string(), dataDir.path().string()),
              ImportCheck::AlreadyInDataFolder);
    EXPECT_EQ(importCheckText(ImportCheck::AlreadyInDataFolder),
              "This Quorvalen account folder does not need to be imported.");

    EXPECT_FALSE(importAccount(source.string(), dataDir.path().string(), prompts)); // name taken now
    EXPECT_EQ(messageTexts(), texts(messages::ImportNameExists));
}

TEST_F(AccountManagement, ImportRefusesFoldersThatAreNoAccount)
{
    test::TempDir elsewhere;
    const fs::path source = elsewhere.path() / "Moved";
    fs::create_directory(source);
    test::writeBytes(source / "Moved.acf", accountFileBytes(CurrentFormatTag, "/no/such/folder"));

    // The browser offers it (the stored path is not checked there) but the import itself fails.
    EXPECT_EQ(checkImportFolder(source.string(), dataDir.path().string()), ImportCheck::Importable);
    EXPECT_FALSE(importAccount(source.string(), dataDir.path().string(), prompts));
    EXPECT_EQ(messageTexts(), texts(messages::ImportAccountFileInvalid));
    // A refused import must leave no account file behind, or the name would show up in the
    // listing.
    EXPECT_FALSE(fs::exists(accountFolder("Moved") / "Moved.acf"));

    EXPECT_EQ(checkImportFolder(elsewhere.path().string(), dataDir.path().string()), ImportCheck::NotAnAccount);
    EXPECT_EQ(importCheckText(ImportCheck::NotAnAccount), "This folder is not a Quorvalen Account");
}

TEST_F(AccountManagement, RenameMovesTheFolderAndKeepsTheTag)
{
    makeAccount("Old", {{"Work", {ItemBuilder().title("w")}}}, EarlierFormatTag);
    ASSERT_TRUE(renameAccount(*account, "Old", "New", prompts));
    EXPECT_FALSE(fs::exists(accountFolder("Old")));
    // The account file has to follow the folder's new name, so Old.acf becomes New.acf, while the
    // group file keeps its own.
    EXPECT_EQ(test::folderEntries(accountFolder("New")), (std::vector<std::string>{"New.acf", "Work.grp"}));
    const auto file = accountFileOf(accountFolder("New"));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->formatTag, EarlierFormatTag);
    EXPECT_EQ(file->folderPath, accountFolder("New").string());

    ASSERT_EQ(open("New"), OpenResult::Opened);
    EXPECT_EQ(account->itemsOfGroup("Work").at(0).title, "w"); // still read in the earlier layout
}

TEST_F(AccountManagement, RenameRefusesOpenAccountsTakenAndUnusableNames)
{
    makeAccount("Home", {});
    makeAccount("Work", {});
    // Each failure says one thing: why, or that the rename failed.
    EXPECT_FALSE(renameAccount(*account, "Home", "Work", prompts));
    // The name would lead one level above the data folder, so the next line looks there too.
    EXPECT_FALSE(renameAccount(*account, "Home", "../Outside", prompts));
    EXPECT_FALSE(fs::exists(dataDir.path().parent_path() / "Outside"));
    EXPECT_FALSE(renameAccount(*account, "Missing", "Other", prompts));
    EXPECT_EQ(messageTexts(),
              (std::vector<std::string>{std::string(messages::RenameFailed),
                                        std::string(messages::UnusableName),
                                        std::string(messages::RenameFailed)}));

    ASSERT_EQ(open("Home"), OpenResult::Opened);
    prompts.messages.clear();
    // "HOME" must be recognised as the open "Home", so the comparison ignores case.
    EXPECT_FALSE(renameAccount(*account, "HOME", "Other", prompts));
    EXPECT_EQ(messageTexts(), texts(messages::RenameOpenAccount));
    EXPECT_TRUE(fs::exists(accountFolder("Home") / "Home.acf"));
    EXPECT_TRUE(fs::exists(accountFolder("Work") / "Work.acf"));
}

TEST_F(AccountManagement, DeleteRemovesTheAccountButNeverALinkTarget)
{
    test::TempDir elsewhere;
    test::writeBytes(elsewhere.path() / "keep.txt", {7});
    makeAccount("Old", {{"Work", {}}});
    // One link points to a file and one to a folder. Deleting must remove the links themselves;
    // following linkedFolder would take keep.txt with it.
    fs::create_symlink(elsewhere.path() / "keep.txt", accountFolder("Old") / "link.grp");
    fs::create_directory_symlink(elsewhere.path(), accountFolder("Old") / "linkedFolder");

    ASSERT_TRUE(deleteAccount(*account, "Old", prompts));
    EXPECT_FALSE(fs::exists(fs::symlink_status(accountFolder("Old"))));
    EXPECT_EQ(fileBytes(elsewhere.path() / "keep.txt"), std::vector<std::uint8_t>{7});
    EXPECT_TRUE(messageTexts().empty());

    EXPECT_FALSE(deleteAccount(*account, "Old", prompts));
    EXPECT_EQ(messageTexts(), texts(messages::AccountDoesNotExist));
}

TEST_F(AccountManagement, DeleteRefusesTheOpenAccountAndReportsASubfolder)
{
    makeAccount("Home", {});
    makeAccount("Nested", {{"Work", {}}});
    fs::create_directory(accountFolder("Nested") / "sub");
    test::writeBytes(accountFolder("Nested") / "sub" / "x.grp", {1});
    ASSERT_EQ(open("Home"), OpenResult::Opened);

    EXPECT_FALSE(deleteAccount(*account, "home", prompts));
    EXPECT_TRUE(fs::exists(accountFolder("Home") / "Home.acf"));
    EXPECT_FALSE(deleteAccount(*account, "", prompts)); // would be the data folder itself
    EXPECT_TRUE(fs::exists(accountFolder("Home")));

    prompts.messages.clear();
    EXPECT_FALSE(deleteAccount(*account, "Nested", prompts));
    EXPECT_EQ(messageTexts(), texts(messages::DeleteOsError));
    // The call fails with the folder partly emptied: the files in Nested and in sub are gone, but
    // sub itself stays, and a folder that is not empty cannot be removed.
    EXPECT_EQ(test::folderEntries(accountFolder("Nested")), std::vector<std::string>{"sub"});
    EXPECT_TRUE(test::folderEntries(accountFolder("Nested") / "sub").empty());
}

} // namespace
} // namespace quorvalen::model

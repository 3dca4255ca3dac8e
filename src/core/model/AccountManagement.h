#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/AccountFile.h"
#include "core/model/AccountPorts.h"
#include "core/model/ToDoAccount.h"

// Listing, importing, renaming and deleting account folders inside the data folder.
namespace quorvalen::model {

namespace messages {
inline constexpr std::string_view ImportNotNeeded = "This Quorvalen account folder does not need to be imported.";
inline constexpr std::string_view ImportPossible = "This folder is a Quorvalen Account.  Press OK to import it.";
inline constexpr std::string_view ImportNotAnAccount = "This folder is not a Quorvalen Account";
inline constexpr std::string_view ImportNameExists =
    "An account by that name already exists.  Rename the account and try importing again.";
inline constexpr std::string_view ImportFolderNotCreated = "The folder for the imported account could not be created.";
inline constexpr std::string_view ImportAccountFileInvalid =
    "The account file (.acf) is invalid for this account.  You can try to import the group files yourself by "
    "copying the .grp files into an existing account folder under the Quorvalen folder.";
inline constexpr std::string_view ImportGroupsNotCopied = "Not all Quorvalen groups were copied successfully.";
inline constexpr std::string_view RenameOpenAccount =
    "This account is currently open.  First close the account,\nthen try renaming it.";
inline constexpr std::string_view RenameFailed = "Failed to rename the account.";
inline constexpr std::string_view DeleteOpenAccount =
    "This account is currently open.  First close the account,\nthen try deleting it.";
inline constexpr std::string_view DeleteQuestion = "Are you sure you want to delete the '%s' account?";
inline constexpr std::string_view AccountDoesNotExist = "This account does not exist.";
inline constexpr std::string_view DeleteOsError = "The account could not be deleted due to OS error.";
inline constexpr std::string_view NoAccounts = "There are no Quorvalen accounts!";
inline constexpr std::string_view SelectAccountToOpen = "You must select an account to open.";
inline constexpr std::string_view NoAccountFile = "no account file";
inline constexpr std::string_view DamagedAccountFile = "damaged account file";
inline constexpr std::string_view UnknownAccountFormat = "unknown format";
inline constexpr std::string_view AccountFolderMoved = "account file names a folder that no longer exists";
} // namespace messages

// An account folder of the data folder and whether it can be opened.
struct AccountEntry
{
    std::string name;
    AccountFileState state = AccountFileState::Usable;

    bool operator==(const AccountEntry&) const = default;
};

// The account folders of the data folder, sorted by name: those that open, and those that hold an
// account's files but cannot be opened (so the user sees them, and why). A folder without any
// ".acf" or ".grp" file is no account.
[[nodiscard]] std::vector<AccountEntry> listAccounts(const std::string& dataFolder);

// Why an account cannot be opened, in a few words ("damaged account file"); empty when it can.
[[nodiscard]] std::string_view accountProblemText(AccountFileState state);
// "The account could not be opened.", with the reason when there is one.
[[nodiscard]] std::string accountNotOpenedMessage(AccountFileState state);

enum class ImportCheck
{
    NotAnAccount,
    AlreadyInDataFolder,
    Importable,
};

// What the import folder browser says about a folder; the status text goes with it.
[[nodiscard]] ImportCheck checkImportFolder(const std::string& folder, const std::string& dataFolder);
[[nodiscard]] std::string_view importCheckText(ImportCheck check);

// Copies an account folder from elsewhere into the data folder. True when the folder was created
// and its account file written (group files that failed to copy are reported, not fatal).
bool importAccount(const std::string& source, const std::string& dataFolder, UserPrompts& prompts);

// Why a rename is refused before anything is tried (the account is open, or a name could not be a
// folder name), as the message to show; nothing when it may be tried.
[[nodiscard]] std::optional<std::string>
renameRefusal(const CToDoAccount& account, const std::string& oldName, const std::string& newName);

// Renames an account that is not open, keeping the format tag of its group files. A failure is
// reported with one message: the refusal's reason, or that the rename failed.
bool renameAccount(CToDoAccount& account, const std::string& oldName, const std::string& newName, UserPrompts& prompts);

// Why a delete is refused before the user is asked (the account is open, the name could not be a
// folder name, or there is no such folder); nothing when it may be asked.
[[nodiscard]] std::optional<std::string> deleteRefusal(const CToDoAccount& account, const std::string& name);

// Deletes an account that is not open. Links inside the folder are removed, never what they point to.
bool deleteAccount(CToDoAccount& account, const std::string& name, UserPrompts& prompts);

} // namespace quorvalen::model

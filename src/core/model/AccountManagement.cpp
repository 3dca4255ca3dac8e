/*
 * Works on account folders directly on disk: listing, checking, importing, renaming and deleting
 * them. Each changing operation runs its checks first, then touches the folder, and reports
 * refusals through UserPrompts. The refusal functions change nothing, so a caller can ask them
 * before showing a dialog, and the operation still runs them itself. File system calls take an
 * error_code, so their failures come back as results instead of filesystem exceptions.
 */
#include "core/model/AccountManagement.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <system_error>

#include "core/base/FileIo.h"
#include "core/base/Text.h"
#include "core/model/AccountFile.h"
#include "core/model/FormatTags.h"
#include "core/model/Messages.h"
#include "core/model/NameRules.h"
#include "core/model/PathHelpers.h"

namespace quorvalen::model {

namespace fs = std::filesystem;

namespace {

// symlink_status does not follow links, so a link to a directory gives false, as does a path whose
// status cannot be read.
bool isRealDirectory(const fs::path& path)
{
    std::error_code error;
    return fs::symlink_status(path, error).type() == fs::file_type::directory;
}

// Counts whatever occupies the name, including a dangling link, which fs::exists would report as
// absent.
bool entryExists(const fs::path& path)
{
    std::error_code error;
    return fs::symlink_status(path, error).type() != fs::file_type::not_found && !error;
}

bool hasKnownTag(const fs::path& accountFile)
{
    const std::optional<AccountFile> file = readAccountFileAt(accountFile.string());
    return file && isKnownFormat(file->formatTag);
}

// Looks at the "*.acf" files of a folder; when there are several, the last one examined decides.
bool holdsAccountFile(const fs::path& folder)
{
    bool verdict = false;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::error_code typeError;
        if (it->path().extension() != ".acf" || !it->is_regular_file(typeError)) {
            continue;
        }
        verdict = hasKnownTag(it->path());
    }
    return verdict;
}

// Whether a folder holds any account or group file, so that an account whose account file is
// gone is still offered with its reason, while an unrelated folder is not.
bool holdsAccountFiles(const fs::path& folder)
{
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const fs::path extension = it->path().extension();
        if (extension == ".acf" || extension == ".grp") {
            return true;
        }
    }
    return false;
}

// Without its trailing separator "/data/Work/" becomes "/data/Work", whose filename() is "Work";
// with it, filename() would be empty, and importAccount takes the account name from there.
fs::path folderPath(const std::string& text)
{
    return fs::path(removeTrailingSeparator(text)).lexically_normal();
}

// A name that would leave the data folder is refused with its message.
bool usableName(const std::string& name, UserPrompts& prompts)
{
    if (const auto problem = nameProblem(name)) {
        prompts.inform(*problem, MessageIcon::Warning);
        return false;
    }
    return true;
}

// Case is ignored, so while "Home" is open a request for "home" is refused too, even where the
// file system can hold both.
bool isOpenAccount(const CToDoAccount& account, const std::string& name)
{
    return account.isOpen() && equalsNoCase(account.accountName(), name);
}

// Copies the regular "*.grp" files only; a link could point anywhere, so it is skipped. Each copy
// is private and on disk before the import is reported done.
bool copyGroupFiles(const fs::path& source, const fs::path& destination)
{
    PosixFileSystem files;
    bool allCopied = true;
    std::error_code error;
    std::vector<std::uint8_t> bytes;
    for (fs::directory_iterator it(source, error), end; !error && it != end; it.increment(error)) {
        std::error_code typeError;
        if (it->path().extension() != ".grp" || it->symlink_status(typeError).type() != fs::file_type::regular) {
            continue;
        }
        const std::string copy = (destination / it->path().filename()).string();
        // The old allCopied stands last in the && chain, so one failed file does not stop the
        // later ones from being tried. replaceFile gives 0 on success, and the folder is synced
        // once, after the loop.
        allCopied = readWholeFile(it->path().string(), bytes)
                    && replaceFile(files, copy, bytes, FolderSync::ByCaller) == 0 && allCopied;
    }
    return files.syncFolder(destination.string()) == 0 && allCopied && !error;
}

// Removes the files of a folder and its subfolders; the subfolders stay. Links are removed as
// links, never followed.
bool removeFilesBelow(const fs::path& folder)
{
    bool allRemoved = true;
    // The entries are gathered before the first removal, because it is unspecified whether a
    // directory_iterator notices entries removed during its walk.
    std::vector<fs::path> entries;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        entries.push_back(it->path());
    }
    for (const fs::path& entry : entries) {
        if (isRealDirectory(entry)) {
            allRemoved = removeFilesBelow(entry) && allRemoved;
            continue;
        }
        std::error_code removeError;
        allRemoved = fs::remove(entry, removeError) && !removeError && allRemoved;
    }
    return allRemoved && !error;
}

} // namespace

std::vector<AccountEntry> listAccounts(const std::string& dataFolder)
{
    std::vector<AccountEntry> entries;
    std::error_code error;
    for (fs::directory_iterator it(dataFolder, error), end; !error && it != end; it.increment(error)) {
        std::error_code typeError;
        // is_directory follows links, so an account folder linked into the data folder is listed
        // as well.
        if (!it->is_directory(typeError)) {
            continue;
        }
        const AccountFileState state = checkAccountFile(it->path().string()).state;
        // Missing alone does not drop a folder: one holding only "Work.grp" is kept with that
        // state, while one holding only "notes.txt" is left out.
        if (state != AccountFileState::Missing || holdsAccountFiles(it->path())) {
            entries.push_back({it->path().filename().string(), state});
        }
    }
    // Directory order is unspecified, so the sort makes the list repeatable. It compares bytes,
    // which puts "Zoo" before "apple".
    std::sort(
        entries.begin(), entries.end(), [](const AccountEntry& a, const AccountEntry& b) { return a.name < b.name; });
    return entries;
}

std::string_view accountProblemText(AccountFileState state)
{
    switch (state) {
    case AccountFileState::Missing:
        return messages::NoAccountFile;
    case AccountFileState::Damaged:
        return messages::DamagedAccountFile;
    case AccountFileState::UnknownFormat:
        return messages::UnknownAccountFormat;
    case AccountFileState::FolderMoved:
        return messages::AccountFolderMoved;
    case AccountFileState::Usable:
        break;
    }
    return {};
}

std::string accountNotOpenedMessage(AccountFileState state)
{
    // The general text must end in a full stop: its last character is cut off so that the
    // bracketed reason can go before the stop.
    const std::string_view general = messages::AccountNotOpened;
    const std::string_view reason = accountProblemText(state);
    if (reason.empty()) {
        return std::string(general);
    }
    // "The account could not be opened (damaged account file)."
    return std::string(general.substr(0, general.size() - 1)) + " (" + std::string(reason) + ").";
}

ImportCheck checkImportFolder(const std::string& folder, const std::string& dataFolder)
{
    const fs::path path = folderPath(folder);
    std::error_code error;
    if (!fs::is_directory(path, error) || !holdsAccountFile(path)) {
        return ImportCheck::NotAnAccount;
    }
    // Compared as resolved paths: the file system is case-sensitive, so case alone makes another folder.
    const fs::path parent = fs::weakly_canonical(path.parent_path(), error);
    // A separate error code, so that resolving the data folder cannot clear a failure from
    // resolving the parent.
    std::error_code dataError;
    const fs::path data = fs::weakly_canonical(folderPath(dataFolder), dataError);
    // Only the direct parent counts: with "/data" as data folder, "/data/Work" is already there,
    // while "/data/old/Work" is Importable.
    if (!error && !dataError && parent == data) {
        return ImportCheck::AlreadyInDataFolder;
    }
    return ImportCheck::Importable;
}

std::string_view importCheckText(ImportCheck check)
{
    switch (check) {
    case ImportCheck::AlreadyInDataFolder:
        return messages::ImportNotNeeded;
    case ImportCheck::Importable:
        return messages::ImportPossible;
    case ImportCheck::NotAnAccount:
        break;
    }
    return messages::ImportNotAnAccount;
}

bool importAccount(const std::string& source, const std::string& dataFolder, UserPrompts& prompts)
{
    const fs::path sourcePath = folderPath(source);
    const std::string name = sourcePath.filename().string();
    if (!usableName(name, prompts)) {
        return false;
    }
    const fs::path destination = folderPath(dataFolder) / name;
    std::error_code error;
    if (!fs::exists(sourcePath, error) || entryExists(destination)) {
        prompts.inform(std::string(messages::ImportNameExists), MessageIcon::Warning);
        return false;
    }
    // create_directory gives false without an error when the folder already exists, so one that
    // appeared after the check above is refused, not written into.
    if (!fs::create_directory(destination, error) || error || makePrivateFolder(destination.string()) != 0) {
        prompts.inform(std::string(messages::ImportFolderNotCreated), MessageIcon::Warning);
        return false;
    }
    const std::optional<std::string> tag = openableFormatTag(sourcePath.string());
    if (!tag) {
        prompts.inform(std::string(messages::ImportAccountFileInvalid), MessageIcon::Warning);
        return false;
    }
    // The account file is written anew for the destination instead of copied; only the format tag
    // comes from the source.
    if (!writeAccountFileIn(destination.string(), *tag)) {
        return false;
    }
    if (!copyGroupFiles(sourcePath, destination)) {
        prompts.inform(std::string(messages::ImportGroupsNotCopied), MessageIcon::Warning);
    }
    return true;
}

// The order decides which message shows when several reasons apply. The old name is checked as
// well, because moveAccountFolder builds a path from it.
std::optional<std::string>
renameRefusal(const CToDoAccount& account, const std::string& oldName, const std::string& newName)
{
    if (isOpenAccount(account, oldName)) {
        return std::string(messages::RenameOpenAccount);
    }
    if (auto problem = nameProblem(newName)) {
        return problem;
    }
    return nameProblem(oldName);
}

namespace {

bool moveAccountFolder(CToDoAccount& account, const std::string& oldName, const std::string& newName)
{
    const fs::path oldFolder = account.accountPath(oldName);
    const fs::path newFolder = account.accountPath(newName);
    // Renaming onto an existing (even empty) folder would replace it.
    if (!isRealDirectory(oldFolder) || entryExists(newFolder)) {
        return false;
    }
    // Read before the move, while the account file still sits in the folder it was written for.
    // Without an openable tag the current one is used, so a damaged account file does not block
    // the rename.
    const std::string tag = openableFormatTag(oldFolder.string()).value_or(std::string(CurrentFormatTag));
    std::error_code error;
    fs::rename(oldFolder, newFolder, error);
    if (error) {
        return false;
    }
    PosixFileSystem files;
    files.syncFolder(newFolder.parent_path().string());
    // Renaming "Work" to "Home" leaves Work.acf inside Home, so a new account file is written
    // first. If that fails, the folder gets its old name back with Work.acf still in it.
    if (!writeAccountFileIn(newFolder.string(), tag)) {
        fs::rename(newFolder, oldFolder, error);
        return false;
    }
    // Goes last, once the new account file exists; a failed removal does not undo the rename.
    fs::remove(newFolder / (oldName + ".acf"), error);
    return true;
}

} // namespace

bool renameAccount(CToDoAccount& account, const std::string& oldName, const std::string& newName, UserPrompts& prompts)
{
    if (const std::optional<std::string> refusal = renameRefusal(account, oldName, newName)) {
        prompts.inform(*refusal, MessageIcon::Warning);
        return false;
    }
    if (!moveAccountFolder(account, oldName, newName)) {
        prompts.inform(std::string(messages::RenameFailed), MessageIcon::Warning);
        return false;
    }
    return true;
}

std::optional<std::string> deleteRefusal(const CToDoAccount& account, const std::string& name)
{
    if (isOpenAccount(account, name)) {
        return std::string(messages::DeleteOpenAccount);
    }
    // An empty name or ".." would name the data folder or something outside it.
    if (auto problem = nameProblem(name)) {
        return problem;
    }
    const fs::path folder = account.accountPath(name);
    std::error_code typeError;
    // A link is accepted even when its target is gone, so that it can still be deleted; a plain
    // file by that name is refused.
    if (!isRealDirectory(folder) && !fs::is_symlink(fs::symlink_status(folder, typeError))) {
        return std::string(messages::AccountDoesNotExist);
    }
    return std::nullopt;
}

bool deleteAccount(CToDoAccount& account, const std::string& name, UserPrompts& prompts)
{
    // Checked again here because the account may have been opened, or its folder removed, since a
    // caller last asked deleteRefusal.
    if (const std::optional<std::string> refusal = deleteRefusal(account, name)) {
        prompts.inform(*refusal, MessageIcon::Warning);
        return false;
    }
    const fs::path folder = account.accountPath(name);
    std::error_code typeError;
    // Decided before anything is removed: removeFilesBelow on a link would list and empty the
    // target folder.
    const bool isLink = fs::is_symlink(fs::symlink_status(folder, typeError));
    // A linked account folder loses its link only.
    bool removed = isLink || removeFilesBelow(folder);
    std::error_code error;
    // Takes away a link itself or an empty directory. It is tried even if some file stayed, and
    // the old value of removed keeps that failure in the result.
    removed = fs::remove(folder, error) && !error && removed;
    if (!removed) {
        prompts.inform(std::string(messages::DeleteOsError), MessageIcon::Warning);
        return false;
    }
    return true;
}

} // namespace quorvalen::model

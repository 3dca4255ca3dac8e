#include "core/model/RecoveryCopy.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "core/base/FileIo.h"
#include "core/model/AccountFile.h"
#include "core/model/FormatTags.h"
#include "core/model/PathHelpers.h"
#include "core/model/ToDoAccount.h"

namespace quorvalen::model {

namespace fs = std::filesystem;

namespace {

// A fresh folder under root for the account's copy.
int makeCopyFolder(const std::string& root, const std::string& name, std::string& folder)
{
    if (const int error = makePrivateFolder(root); error != 0) {
        return error;
    }
    for (int n = 1; n < 1000; ++n) {
        folder = (fs::path(root) / (n == 1 ? name : name + " " + std::to_string(n))).string();
        std::error_code error;
        if (fs::create_directory(folder, error)) {
            fs::permissions(folder, fs::perms::owner_all, error);
            return 0;
        }
        if (error) {
            return error.value();
        }
    }
    return EEXIST;
}

int writeCopyFiles(FileSystem& files, const CToDoAccount& account, const std::string& folder)
{
    const std::vector<std::uint8_t> accountFile = accountFileBytes(CurrentFormatTag, account.path());
    if (const int error = replaceFile(files, accountFilePath(folder), accountFile); error != 0) {
        return error;
    }
    for (const CToDoGroup& group : account.groups()) {
        if (!group.isChanged()) {
            continue;
        }
        const std::string path = group.filePath(folder);
        if (const int error = replaceFile(files, path, group.toBytes(CurrentFormatTag), FolderSync::ByCaller);
            error != 0) {
            return error;
        }
    }
    return files.syncFolder(folder);
}

} // namespace

RecoveryWrite writeRecoveryCopy(FileSystem& files, const CToDoAccount& account, const std::string& root)
{
    RecoveryWrite result;
    result.error = makeCopyFolder(root, account.accountName(), result.folder);
    if (result.error == 0) {
        result.error = writeCopyFiles(files, account, result.folder);
    }
    if (result.error == 0) {
        result.error = files.syncFolder(root);
    }
    if (result.error != 0 && !result.folder.empty()) {
        std::error_code ignored;
        fs::remove_all(result.folder, ignored); // a copy cut short would only mislead
    }
    return result;
}

std::vector<RecoveryCopy> findRecoveryCopies(const std::string& root)
{
    std::vector<RecoveryCopy> copies;
    std::error_code error;
    for (fs::directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
        std::error_code typeError;
        if (it->symlink_status(typeError).type() != fs::file_type::directory) {
            continue;
        }
        RecoveryCopy copy{it->path().string(), {}, {}};
        const std::optional<AccountFile> file = readAccountFileAt(accountFilePath(copy.folder));
        if (!file || file->folderPath.empty()) {
            continue;
        }
        copy.accountFolder = file->folderPath;
        std::error_code listError;
        for (fs::directory_iterator group(copy.folder, listError), last; !listError && group != last;
             group.increment(listError)) {
            if (group->path().extension() == ".grp"
                && group->symlink_status(typeError).type() == fs::file_type::regular) {
                copy.groups.push_back(group->path().stem().string());
            }
        }
        std::sort(copy.groups.begin(), copy.groups.end());
        copies.push_back(std::move(copy));
    }
    std::sort(
        copies.begin(), copies.end(), [](const RecoveryCopy& a, const RecoveryCopy& b) { return a.folder < b.folder; });
    return copies;
}

int restoreRecoveryCopy(FileSystem& files, const RecoveryCopy& copy)
{
    std::error_code error;
    if (!fs::is_directory(copy.accountFolder, error)) {
        return ENOENT;
    }
    for (const std::string& group : copy.groups) {
        const std::string from = addTrailingSeparator(copy.folder) + group + ".grp";
        const std::optional<std::vector<std::uint8_t>> bytes = readWholeFile(from);
        if (!bytes) {
            return EIO;
        }
        const std::string to = addTrailingSeparator(copy.accountFolder) + group + ".grp";
        if (const int failed = replaceFile(files, to, *bytes, FolderSync::ByCaller); failed != 0) {
            return failed;
        }
    }
    if (const int failed = files.syncFolder(copy.accountFolder); failed != 0) {
        return failed;
    }
    fs::remove_all(copy.folder, error);
    return 0;
}

} // namespace quorvalen::model

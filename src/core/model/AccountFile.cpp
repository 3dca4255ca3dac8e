/*
 * Encodes and decodes the small file that ties an account folder to its format tag and path, and
 * judges from it whether the account can be opened. Reading goes through readAccountFileAt, which
 * bounds the size, then parseAccountFile, which decodes the bytes. checkAccountFile adds the tests
 * of the tag and the stored path, and openableFormatTag reduces that verdict to a tag or nothing.
 * No state is shared: each call looks at the disk afresh.
 */
#include "core/model/AccountFile.h"

#include <filesystem>

#include "core/base/FileBatch.h"
#include "core/base/FileIo.h"
#include "core/model/Archive.h"
#include "core/model/FormatTags.h"
#include "core/model/PathHelpers.h"

namespace quorvalen::model {

std::vector<std::uint8_t> accountFileBytes(std::string_view formatTag, std::string_view folderPath)
{
    ArchiveWriter archive;
    // The order, tag then path, must match the reads in parseAccountFile, as nothing in the data
    // names the two texts.
    archive.writeText(formatTag);
    archive.writeText(folderPath);
    return archive.takeBytes();
}

std::optional<AccountFile> parseAccountFile(std::span<const std::uint8_t> bytes)
{
    ArchiveReader archive(bytes);
    AccountFile file;
    file.formatTag = archive.readText();
    file.folderPath = archive.readText();
    // One check after both reads covers either text being cut short.
    if (!archive.ok()) {
        return std::nullopt;
    }
    return file;
}

} // namespace quorvalen::model

namespace quorvalen::model {

std::optional<AccountFile> readAccountFileAt(const std::string& path)
{
    // Two texts: a format tag and a folder path.
    constexpr std::uintmax_t MaxBytes = 64 * 1024;
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    // A file of exactly 65536 bytes is still read; one byte more is refused before any of it is
    // loaded.
    if (error || size > MaxBytes) {
        return std::nullopt;
    }
    const auto bytes = readWholeFile(path);
    return bytes ? parseAccountFile(*bytes) : std::nullopt;
}

} // namespace quorvalen::model

namespace quorvalen::model {

std::string accountFilePath(std::string_view folder)
{
    return addTrailingSeparator(folder) + splitPath(folder).name + ".acf";
}

AccountFileCheck checkAccountFile(std::string_view folder)
{
    const std::string path = accountFilePath(folder);
    std::error_code error;
    // With an error code, exists gives false on failure, so a path that cannot be examined also
    // counts as Missing.
    if (!std::filesystem::exists(std::filesystem::path(path), error)) {
        return {AccountFileState::Missing, {}};
    }
    std::optional<AccountFile> file = readAccountFileAt(path);
    if (!file) {
        return {AccountFileState::Damaged, {}};
    }
    if (!isKnownFormat(file->formatTag)) {
        return {AccountFileState::UnknownFormat, {}};
    }
    // The stored path need only exist; it is not compared with `folder`, so a copied account
    // folder stays usable while the original is in place.
    if (file->folderPath.empty() || !std::filesystem::exists(std::filesystem::path(file->folderPath), error)) {
        return {AccountFileState::FolderMoved, {}};
    }
    return {AccountFileState::Usable, std::move(file->formatTag)};
}

std::optional<std::string> openableFormatTag(std::string_view folder)
{
    AccountFileCheck check = checkAccountFile(folder);
    if (check.state != AccountFileState::Usable) {
        return std::nullopt;
    }
    return std::move(check.formatTag);
}

bool isUnfinishedAccountFolder(const std::string& folder)
{
    namespace fs = std::filesystem;
    std::error_code error;
    if (!fs::is_directory(folder, error)) {
        return false;
    }
    // An empty folder may be the user's own; one of ours holds at least its lock file.
    bool any = false;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name != ".lock" && name != BatchJournalName && !name.ends_with(".tmp")) {
            return false;
        }
        any = true;
    }
    // A listing that fails part way gives false, since the entries not seen might be the user's.
    return any && !error;
}

bool writeAccountFileIn(std::string_view folder, std::string_view formatTag)
{
    return writeFileAtomically(accountFilePath(folder), accountFileBytes(formatTag, folder));
}

} // namespace quorvalen::model

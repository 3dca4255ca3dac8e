#include "core/model/AccountFile.h"

#include <filesystem>

#include "core/base/FileIo.h"
#include "core/model/Archive.h"
#include "core/model/FormatTags.h"
#include "core/model/PathHelpers.h"

namespace quorvalen::model {

std::vector<std::uint8_t> accountFileBytes(std::string_view formatTag, std::string_view folderPath)
{
    ArchiveWriter archive;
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

std::optional<std::string> openableFormatTag(std::string_view folder)
{
    const std::optional<AccountFile> file = readAccountFileAt(accountFilePath(folder));
    std::error_code error;
    if (!file || !isKnownFormat(file->formatTag) || file->folderPath.empty()
        || !std::filesystem::exists(std::filesystem::path(file->folderPath), error)) {
        return std::nullopt;
    }
    return file->formatTag;
}

bool writeAccountFileIn(std::string_view folder, std::string_view formatTag)
{
    return writeFileAtomically(accountFilePath(folder), accountFileBytes(formatTag, folder));
}

} // namespace quorvalen::model

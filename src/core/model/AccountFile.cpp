#include "core/model/AccountFile.h"

#include <filesystem>

#include "core/base/FileIo.h"
#include "core/model/Archive.h"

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

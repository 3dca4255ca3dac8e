#include "core/model/AccountFile.h"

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

// Fuzz target fuzz_account_file: an account file as parseAccountFile reads it. A file that reads
// must come back unchanged from a write and a second read.

#include <optional>
#include <span>
#include <vector>

#include "FuzzCheck.h"
#include "core/model/AccountFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace quorvalen;
    const std::optional<model::AccountFile> file = model::parseAccountFile(std::span(data, size));
    if (!file) {
        return 0;
    }
    const std::vector<std::uint8_t> written = model::accountFileBytes(file->formatTag, file->folderPath);
    const std::optional<model::AccountFile> again = model::parseAccountFile(written);
    fuzz::require(again.has_value(), "a written account file reads back");
    fuzz::require(again->formatTag == file->formatTag && again->folderPath == file->folderPath,
                  "a written account file reads back with the same tag and path");
    return 0;
}

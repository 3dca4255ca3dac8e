// Fuzz target fuzz_group_file: a group file as CToDoGroup::readBytes reads it. The first byte
// picks the layout (odd: current, even: earlier), the rest is the file. A file that reads must
// come back unchanged from a write and a second read; one that does not must keep every whole item
// before the damage.

#include <span>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "core/model/FormatTags.h"
#include "core/model/ToDoGroup.h"

namespace {

// A failed read keeps every whole item before the damage: the item after the last one kept could
// not be read, so the same bytes with the count lowered to one past the kept items fail too.
void requireWholeItemsKept(std::span<const std::uint8_t> file, std::string_view tag, std::size_t kept)
{
    if (file.size() < 4 || kept >= 0xFFFFFFFFU) {
        return;
    }
    std::vector<std::uint8_t> lowered(file.begin(), file.end());
    const auto count = static_cast<std::uint32_t>(kept + 1);
    for (std::size_t i = 0; i < 4; ++i) {
        lowered[i] = static_cast<std::uint8_t>(count >> (8 * i));
    }
    quorvalen::model::CToDoGroup again;
    quorvalen::fuzz::require(!again.readBytes(lowered, tag), "a failed read keeps every whole item");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace quorvalen;
    if (size == 0) {
        return 0;
    }
    const std::string_view tag = (data[0] & 1U) != 0 ? model::CurrentFormatTag : model::EarlierFormatTag;
    const std::span<const std::uint8_t> file(data + 1, size - 1);
    model::CToDoGroup group;
    if (!group.readBytes(file, tag)) {
        requireWholeItemsKept(file, tag, group.size());
        return 0;
    }
    const std::vector<std::uint8_t> written = group.toBytes(tag);
    model::CToDoGroup again;
    fuzz::require(again.readBytes(written, tag), "a written group file reads back");
    fuzz::require(again.items() == group.items(), "a written group file reads back as the same items");
    fuzz::require(again.lastId() == group.lastId(), "a written group file reads back with the same last id");
    fuzz::require(again.toBytes(tag) == written, "writing a read-back group file gives the same bytes");
    return 0;
}

// Fuzz target fuzz_group_file: a group file as CToDoGroup::readBytes reads it. The first byte
// picks the layout (odd: current, even: earlier), the rest is the file. A file that reads must
// come back unchanged from a write and a second read.

#include <span>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "core/model/FormatTags.h"
#include "core/model/ToDoGroup.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace quorvalen;
    if (size == 0) {
        return 0;
    }
    const std::string_view tag = (data[0] & 1U) != 0 ? model::CurrentFormatTag : model::EarlierFormatTag;
    model::CToDoGroup group;
    if (!group.readBytes(std::span(data + 1, size - 1), tag)) {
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

#pragma once

#include <cstdint>
#include <string>

namespace quorvalen::model {

// A reference to an item from outside its group: items are named by group and id, never by pointer.
struct ItemRef
{
    std::string group;
    std::uint32_t id = 0;
    bool operator==(const ItemRef&) const = default;
};

} // namespace quorvalen::model

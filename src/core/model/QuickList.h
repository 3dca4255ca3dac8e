#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvalen::model {

// A reference to an item from outside its group.
struct ItemRef
{
    std::string group;
    std::uint32_t id = 0;
};

// The short ordered list of items the user marked for quick access from the tray.
class CQuickList
{
public:
    static constexpr std::size_t Capacity = 10;

    // False when the list is full or already holds the item (group names compared ignoring case).
    bool add(std::string_view group, std::uint32_t id);
    bool remove(std::string_view group, std::uint32_t id);
    [[nodiscard]] bool contains(std::string_view group, std::uint32_t id) const;
    [[nodiscard]] std::optional<ItemRef> entry(std::size_t index) const;
    [[nodiscard]] const std::vector<ItemRef>& entries() const { return m_entries; }
    [[nodiscard]] std::size_t size() const { return m_entries.size(); }
    void clear() { m_entries.clear(); }
    // Entries of a renamed group follow it, keeping their places.
    void renameGroup(std::string_view oldName, std::string_view newName);

private:
    [[nodiscard]] std::vector<ItemRef>::const_iterator findEntry(std::string_view group, std::uint32_t id) const;

    std::vector<ItemRef> m_entries;
};

} // namespace quorvalen::model

#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/AccountListener.h"
#include "core/model/ItemRef.h"

namespace quorvalen::model {

// The short ordered list of items the user marked for quick access from the tray. It follows the
// open account by listening to it: items marked for it join, and leave when unmarked or gone.
class CQuickList final : public AccountListener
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

    void accountOpened(const CToDoAccount& account) override;
    void accountClosed(const CToDoAccount& account) override;
    void groupAdded(const CToDoAccount& account, const std::string& group) override;
    void groupRemoved(const CToDoAccount& account, const std::string& group) override;
    void groupRenamed(const CToDoAccount& account, const std::string& oldName, const std::string& newName) override;
    void itemsAdded(const CToDoAccount& account, const std::vector<ItemRef>& items) override;
    void itemsChanged(const CToDoAccount& account, const std::vector<ChangedItem>& items) override;
    void itemsRemoved(const CToDoAccount& account, const std::vector<ItemRef>& items) override;

private:
    [[nodiscard]] std::vector<ItemRef>::const_iterator findEntry(std::string_view group, std::uint32_t id) const;
    void addMarked(const CToDoAccount& account, const std::string& group);
    // Joins or leaves as the stored item's mark says.
    void follow(const CToDoAccount& account, const ItemRef& item);

    std::vector<ItemRef> m_entries;
};

} // namespace quorvalen::model

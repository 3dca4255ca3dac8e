#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/model/ItemRef.h"

namespace quorvalen::model {

class CToDoAccount;

// What changed in an item, so that each listener refreshes only what it shows.
enum class ItemChange : std::uint32_t
{
    Title = 1U << 0,
    Message = 1U << 1,
    Reminder = 1U << 2, // the due time and every reminder setting
    Done = 1U << 3,
    Priority = 1U << 4,
    Note = 1U << 5, // shown, place, always on top
    Look = 1U << 6, // colours and fonts
    QuickList = 1U << 7,
};

// A set of ItemChange flags.
class ItemChanges
{
public:
    constexpr ItemChanges() = default;
    constexpr ItemChanges(ItemChange change) // NOLINT(google-explicit-constructor): a flag is a set of one
        : m_bits(static_cast<std::uint32_t>(change))
    {}
    [[nodiscard]] static constexpr ItemChanges everything() { return ItemChanges(~std::uint32_t{0}); }

    [[nodiscard]] constexpr bool has(ItemChange change) const
    {
        return (m_bits & static_cast<std::uint32_t>(change)) != 0;
    }
    [[nodiscard]] constexpr bool any(ItemChanges other) const { return (m_bits & other.m_bits) != 0; }
    constexpr ItemChanges operator|(ItemChanges other) const { return ItemChanges(m_bits | other.m_bits); }
    constexpr bool operator==(const ItemChanges&) const = default;

private:
    constexpr explicit ItemChanges(std::uint32_t bits)
        : m_bits(bits)
    {}
    std::uint32_t m_bits = 0;
};

constexpr ItemChanges operator|(ItemChange a, ItemChange b)
{
    return ItemChanges(a) | b;
}

struct ChangedItem
{
    ItemRef item;
    ItemChanges what;
};

// Hears what happens to the open account. Every change has been made and its group marked changed
// before it is announced; several items changed by one operation come as one batch. A listener
// reads what it needs from the account and must not change the account from inside a call,
// except where the event says so.
class AccountListener
{
public:
    AccountListener() = default;
    AccountListener(const AccountListener&) = delete;
    AccountListener& operator=(const AccountListener&) = delete;
    virtual ~AccountListener() = default;

    // An account was opened or created, with all its groups.
    virtual void accountOpened(const CToDoAccount& /*account*/) {}
    // A save begins: pending edits may be stored into the account now.
    virtual void accountAboutToSave(const CToDoAccount& /*account*/) {}
    // A save has ended; the account's lastSaveProblem() says what it could not write, and why.
    virtual void accountSaved(const CToDoAccount& /*account*/) {}
    // The account is about to close and be saved: pending edits may be stored, and what belongs to
    // the window rather than the account (selection, pane mode, places) is kept now.
    virtual void accountClosing(const CToDoAccount& /*account*/) {}
    // No account is open any more.
    virtual void accountClosed(const CToDoAccount& /*account*/) {}

    // A group came, with whatever items it holds.
    virtual void groupAdded(const CToDoAccount& /*account*/, const std::string& /*group*/) {}
    // A group went with all its items.
    virtual void groupRemoved(const CToDoAccount& /*account*/, const std::string& /*group*/) {}
    virtual void
    groupRenamed(const CToDoAccount& /*account*/, const std::string& /*oldName*/, const std::string& /*newName*/)
    {}

    virtual void itemsAdded(const CToDoAccount& /*account*/, const std::vector<ItemRef>& /*items*/) {}
    virtual void itemsChanged(const CToDoAccount& /*account*/, const std::vector<ChangedItem>& /*items*/) {}
    // The items are gone from the account when this is heard.
    virtual void itemsRemoved(const CToDoAccount& /*account*/, const std::vector<ItemRef>& /*items*/) {}
};

} // namespace quorvalen::model

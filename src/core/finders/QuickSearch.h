#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/finders/DueItems.h"

namespace quorvalen::model {
class CToDoAccount;
class CToDoGroup;
class CToDoItem;
} // namespace quorvalen::model

namespace quorvalen::finders {

// A search as people type it into a search field: the words of the text, each of which must occur
// somewhere in an item's title or message, in any letter case and with or without accents
// ("dentist" finds "Call the Dentist", "cafe" finds "Café").
class CQuickSearch
{
public:
    explicit CQuickSearch(std::string_view text);

    // No words: the search finds nothing.
    [[nodiscard]] bool empty() const { return m_words.empty(); }
    // Not thread-safe: the folded texts go through buffers of the search.
    [[nodiscard]] bool matches(const model::CToDoItem& item) const;

private:
    std::vector<std::string> m_words;
    mutable std::string m_title;
    mutable std::string m_message;
    mutable std::vector<char> m_pending; // per word: not yet found in the title
};

// The items of the groups the text finds, each with its group's name, in group and item order.
std::vector<FoundItem> searchItems(std::span<const model::CToDoGroup* const> groups, std::string_view text);
std::vector<FoundItem> searchItems(const model::CToDoAccount& account, std::string_view text);

} // namespace quorvalen::finders

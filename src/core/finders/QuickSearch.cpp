/*
 * Finds the to-do items that contain the words typed into a search field. The constructor folds
 * the text and cuts it into words once; matches then folds an item's title, and its message only
 * when the title lacks a word, and looks for the words as plain substrings. Both searchItems lead
 * to the same loop, the account one by first collecting pointers to its groups. The folded texts
 * and the per-word marks live in buffers that the next call of matches overwrites.
 */
#include "core/finders/QuickSearch.h"

#include <algorithm>

#include "core/base/SearchFold.h"
#include "core/model/ToDoAccount.h"
#include "core/model/ToDoGroup.h"

namespace quorvalen::finders {

CQuickSearch::CQuickSearch(std::string_view text)
{
    const std::string folded = foldForSearch(text);
    std::size_t pos = 0;
    while (pos < folded.size()) {
        // Words are split at plain white space; the other Unicode spaces are rare in what is typed.
        const std::size_t start = folded.find_first_not_of(" \t\r\n", pos);
        if (start == std::string::npos) {
            break;
        }
        // For the last word find_first_of gives npos, which the minimum turns into the end of the
        // text.
        const std::size_t end = std::min(folded.find_first_of(" \t\r\n", start), folded.size());
        m_words.push_back(folded.substr(start, end - start));
        pos = end;
    }
    // Longer words first: they rule an item out soonest. A word typed twice is looked for once.
    std::sort(m_words.begin(), m_words.end(), [](const std::string& a, const std::string& b) {
        return a.size() != b.size() ? a.size() > b.size() : a < b;
    });
    // unique removes neighbours only, so the sort has to put equal words side by side: "pay the
    // pay" becomes pay, pay, the and then pay, the.
    m_words.erase(std::unique(m_words.begin(), m_words.end()), m_words.end());
    m_pending.resize(m_words.size());
}

bool CQuickSearch::matches(const model::CToDoItem& item) const
{
    if (m_words.empty()) {
        return false;
    }
    foldForSearch(item.title, m_title);
    bool allInTitle = true;
    for (std::size_t i = 0; i < m_words.size(); ++i) {
        m_pending[i] = m_title.find(m_words[i]) == std::string::npos ? 1 : 0;
        allInTitle = allInTitle && m_pending[i] == 0;
    }
    if (allInTitle) {
        return true;
    }
    foldForSearch(item.message, m_message);
    for (std::size_t i = 0; i < m_words.size(); ++i) {
        if (m_pending[i] != 0 && m_message.find(m_words[i]) == std::string::npos) {
            return false;
        }
    }
    return true;
}

std::vector<FoundItem> searchItems(std::span<const model::CToDoGroup* const> groups, std::string_view text)
{
    std::vector<FoundItem> found;
    const CQuickSearch search(text);
    if (search.empty()) {
        return found;
    }
    for (const model::CToDoGroup* group : groups) {
        for (const model::CToDoItem& item : group->items()) {
            if (search.matches(item)) {
                found.push_back({group->name(), item});
            }
        }
    }
    return found;
}

std::vector<FoundItem> searchItems(const model::CToDoAccount& account, std::string_view text)
{
    std::vector<const model::CToDoGroup*> groups;
    for (const model::CToDoGroup& group : account.groups()) {
        groups.push_back(&group);
    }
    return searchItems(groups, text);
}

} // namespace quorvalen::finders

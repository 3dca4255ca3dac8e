/*
 * Keeps a count of unanswered sends for each address, group and id.
 */
#include "core/net/SentItems.h"

namespace quorvalen::net {

void SentItems::recordSent(std::string_view address, std::string_view group, std::uint32_t id)
{
    ++m_awaiting[Key{address, group, id}];
}

bool SentItems::takeAnswer(std::string_view address, std::string_view group, std::uint32_t id)
{
    const auto found = m_awaiting.find(Key{address, group, id});
    if (found == m_awaiting.end()) {
        return false;
    }
    // Two sends count 2, then 1, then the entry goes, so a third answer returns false.
    if (--found->second == 0) {
        m_awaiting.erase(found);
    }
    return true;
}

} // namespace quorvalen::net

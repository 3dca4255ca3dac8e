#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

namespace quorvalen::net {

// The items this program offered to other computers during this run, by the address each went
// to. An answer is acted on only when it matches one of them, so that nobody else can make the
// program show answers or offer to delete items it never sent.
class SentItems
{
public:
    void recordSent(std::string_view address, std::string_view group, std::uint32_t id);
    // True, once per item sent, for an answer from that address about that item.
    bool takeAnswer(std::string_view address, std::string_view group, std::uint32_t id);

private:
    using Key = std::tuple<std::string, std::string, std::uint32_t>;
    std::map<Key, unsigned, std::less<>> m_awaiting; // an item sent twice is answered twice
};

} // namespace quorvalen::net

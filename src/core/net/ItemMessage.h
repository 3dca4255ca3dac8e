#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/ToDoItem.h"

namespace quorvalen::net {

// Every message starts with one of these. Copies of the program on other computers compare them
// byte for byte, so these values must never change.
inline constexpr std::string_view CurrentStreamTag = "{3E7A1C5B-92D4-4F08-A6B3-D18C04E927F5}";
// Sent by older copies; the item then follows in the earlier item format.
inline constexpr std::string_view EarlierStreamTag = "{8B4F2D17-6C39-4E5A-B0D2-7A91E3C56F08}";

// Placeholders for identity fields that could not be read on the sending computer.
inline constexpr std::string_view UnknownHost = "[Unknown Host]";
inline constexpr std::string_view UnknownUser = "[Unknown User]";

// A message larger than this, or with a longer text, is not one of ours: a reader gives up rather
// than wait for more or hand such a text on.
inline constexpr std::size_t MaxItemMessageBytes = std::size_t{16} << 20;
inline constexpr std::size_t MaxItemTextBytes = std::size_t{1} << 20;

// One item offered to another computer, or the answer about one: the same layout both ways.
struct CItemMessage
{
    std::string senderComputer;
    std::string senderAddress; // the sender's address, or its computer name when it had none
    std::string senderUser;
    std::string group; // the group the item came from on the computer that first sent it
    model::CToDoItem item;
    std::uint16_t reply = 0;    // 0: an item offered; 1: the answer about one sent earlier
    std::uint16_t accepted = 1; // in an answer: 1 accepted, 0 rejected; always 1 in an offer

    bool operator==(const CItemMessage&) const = default;
};

// The flags word: accepted in the high half, reply in the low half.
constexpr std::uint32_t flagsWord(const CItemMessage& message)
{
    return (std::uint32_t{message.accepted} << 16U) | message.reply;
}

// The identity fields of a message from what the computer could tell about itself.
struct SenderIdentity
{
    std::string computer;
    std::string user;
    std::string address;
};
SenderIdentity senderIdentity(const std::optional<std::string>& computer,
                              const std::optional<std::string>& user,
                              const std::optional<std::string>& address);

// The bytes of a message, always with the current stream tag and item format.
std::vector<std::uint8_t> encodeItemMessage(const CItemMessage& message);

enum class DecodeStatus
{
    Complete,
    NeedMore, // the bytes so far are the start of a message
    Bad,      // not a message of ours (an unknown stream tag), or larger than any of ours
};

struct DecodeResult
{
    DecodeStatus status = DecodeStatus::NeedMore;
    CItemMessage message; // when complete
    std::size_t used = 0; // when complete: the bytes the message took
};

// Reads a message from the bytes received so far, without waiting for any: a reader calls it
// again with more bytes while it says NeedMore.
DecodeResult decodeItemMessage(std::span<const std::uint8_t> bytes);

} // namespace quorvalen::net

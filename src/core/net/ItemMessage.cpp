/*
 * Turns an item and its sender's details into one message and back. The order is tag, flags word,
 * item, group, computer, user, address, and encoding and decoding must both keep to it. Decoding
 * starts from the first byte at every call and keeps no state, so the caller holds on to the bytes
 * until a message is complete.
 */
#include "core/net/ItemMessage.h"

// decodeItemMessage tests the first byte against the current tag's length only, so an earlier tag
// of another length would be refused there.
static_assert(quorvalen::net::CurrentStreamTag.size() == 38 && quorvalen::net::EarlierStreamTag.size() == 38);

#include "core/model/Archive.h"
#include "core/model/FormatTags.h"

namespace quorvalen::net {

SenderIdentity senderIdentity(const std::optional<std::string>& computer,
                              const std::optional<std::string>& user,
                              const std::optional<std::string>& address)
{
    SenderIdentity identity;
    // An empty text counts as missing. With neither address nor computer name, the address becomes
    // the unknown-host placeholder too.
    identity.computer = computer && !computer->empty() ? *computer : std::string(UnknownHost);
    identity.user = user && !user->empty() ? *user : std::string(UnknownUser);
    // Without an address the computer's name is what the other side can answer to.
    identity.address = address && !address->empty() ? *address : identity.computer;
    return identity;
}

std::vector<std::uint8_t> encodeItemMessage(const CItemMessage& message)
{
    model::ArchiveWriter writer;
    writer.writeText(CurrentStreamTag);
    // An offer has accepted 1 and reply 0, which gives 0x00010000.
    writer.writeDword(flagsWord(message));
    message.item.serialize(writer, model::CurrentFormatTag);
    writer.writeText(message.group);
    writer.writeText(message.senderComputer);
    writer.writeText(message.senderUser);
    writer.writeText(message.senderAddress);
    return writer.takeBytes();
}

DecodeResult decodeItemMessage(std::span<const std::uint8_t> bytes)
{
    const auto incomplete = [&bytes] {
        // Running out of bytes means waiting for more only below the size limit; from 16 MiB on it
        // means Bad, so a false length cannot keep a reader collecting forever.
        return DecodeResult{bytes.size() >= MaxItemMessageBytes ? DecodeStatus::Bad : DecodeStatus::NeedMore, {}, 0};
    };
    // Both tags are 38 characters with a one-byte length, so a stream that starts otherwise is
    // turned away at its first byte.
    if (!bytes.empty() && bytes.front() != CurrentStreamTag.size()) {
        return {DecodeStatus::Bad, {}, 0};
    }
    model::ArchiveReader reader(bytes);
    const std::string tag = reader.readText();
    if (!reader.ok()) {
        return incomplete();
    }
    std::string_view itemFormat;
    if (tag == CurrentStreamTag) {
        itemFormat = model::CurrentFormatTag;
    } else if (tag == EarlierStreamTag) {
        itemFormat = model::EarlierFormatTag;
    } else {
        return {DecodeStatus::Bad, {}, 0}; // nothing after an unknown tag is read
    }
    DecodeResult result;
    const std::uint32_t flags = reader.readDword();
    result.message.reply = static_cast<std::uint16_t>(flags & 0xFFFFU);
    result.message.accepted = static_cast<std::uint16_t>(flags >> 16U);
    // The item and the texts are read without checks in between; the one ok() test below covers
    // them all, so no field may be used before it.
    result.message.item.serialize(reader, itemFormat);
    result.message.group = reader.readText();
    result.message.senderComputer = reader.readText();
    result.message.senderUser = reader.readText();
    result.message.senderAddress = reader.readText();
    if (!reader.ok()) {
        return incomplete();
    }
    const auto tooLong = [](const std::string& text) {
        // A text of exactly 1 MiB still passes.
        return text.size() > MaxItemTextBytes;
    };
    const CItemMessage& message = result.message;
    if (tooLong(message.item.title) || tooLong(message.item.message) || tooLong(message.group)
        || tooLong(message.senderComputer) || tooLong(message.senderUser) || tooLong(message.senderAddress)) {
        return {DecodeStatus::Bad, {}, 0};
    }
    result.status = DecodeStatus::Complete;
    // The bytes may run on into the next message: 500 received with 120 left over gives 380, and
    // the next message starts there.
    result.used = bytes.size() - reader.remaining();
    return result;
}

} // namespace quorvalen::net

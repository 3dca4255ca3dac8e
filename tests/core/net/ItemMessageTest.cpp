/*
 * Checks the byte format in which items and the answers to them travel between computers. Most
 * tests encode a complete sample message, alter the message or its bytes, and look at the status
 * the decoder gives: complete, more bytes needed, or bad. The difference between the last two
 * matters for data that arrives in pieces, since a receiver goes on waiting for the one and can
 * give up on the other. The last test covers how the sender's identity is filled in when parts of
 * it are unknown.
 */
#include "core/net/ItemMessage.h"

#include <gtest/gtest.h>

#include "core/model/Archive.h"
#include "core/model/FormatTags.h"
#include "support/ItemBuilder.h"

namespace quorvalen::net {
namespace {

using test::ItemBuilder;

CItemMessage offer()
{
    CItemMessage message;
    message.senderComputer = "desk";
    message.senderAddress = "192.168.1.20";
    message.senderUser = "mia";
    message.group = "Work";
    // Every field set, so that the round trip below shows none is lost on the way.
    message.item = ItemBuilder().everyField().title("Call Bo").message("About\r\nFriday").build();
    return message;
}

// Reads the flags straight from the bytes, lowest byte first, so an encoder and decoder that share
// the same mistake can't hide it. For 0x00010001 the bytes are 01 00 01 00.
std::uint32_t flagsAt(const std::vector<std::uint8_t>& bytes)
{
    // One length byte and the 38 characters of the tag come first.
    const std::size_t at = 1 + CurrentStreamTag.size();
    // Each byte is widened before the shift; otherwise it would be promoted to a signed int, which
    // a high top byte could overflow.
    return std::uint32_t{bytes[at]} | (std::uint32_t{bytes[at + 1]} << 8U) | (std::uint32_t{bytes[at + 2]} << 16U)
           | (std::uint32_t{bytes[at + 3]} << 24U);
}

TEST(ItemMessage, RoundTripsWithTheFlagsOfOffersAndAnswers)
{
    struct Case
    {
        const char* what;
        // Reply fills the low 16 bits of the flags and accepted the high 16. A rejection, 1 and 0,
        // gives 0x00000001, and an offer already carries accepted = 1.
        std::uint16_t reply, accepted;
        std::uint32_t flags;
    };
    const Case cases[] = {
        {"an item offered", 0, 1, 0x00010000},
        {"accepted", 1, 1, 0x00010001},
        {"rejected", 1, 0, 0x00000001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CItemMessage message = offer();
        message.reply = c.reply;
        message.accepted = c.accepted;
        const std::vector<std::uint8_t> bytes = encodeItemMessage(message);
        EXPECT_EQ(flagsAt(bytes), c.flags);
        const DecodeResult decoded = decodeItemMessage(bytes);
        ASSERT_EQ(decoded.status, DecodeStatus::Complete);
        // The decoder reports how many bytes it took; here that has to be the whole message.
        EXPECT_EQ(decoded.used, bytes.size());
        EXPECT_EQ(decoded.message, message);
    }
}

TEST(ItemMessage, EveryShorterStartAsksForMoreBytes)
{
    const std::vector<std::uint8_t> bytes = encodeItemMessage(offer());
    // Runs from no bytes at all to one short of the end. No cut may be taken for a bad or a
    // finished message, wherever it falls.
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        ASSERT_EQ(decodeItemMessage(std::span(bytes).first(size)).status, DecodeStatus::NeedMore) << size;
    }
}

TEST(ItemMessage, OtherStreamsAreTurnedAwayEarly)
{
    std::vector<std::uint8_t> unknownTag = encodeItemMessage(offer());
    unknownTag[5] = 'X';                            // another identifier of the same length
    unknownTag.resize(1 + CurrentStreamTag.size()); // no item follows: the tag alone decides
    EXPECT_EQ(decodeItemMessage(unknownTag).status, DecodeStatus::Bad);

    // Five bytes must be enough to refuse this. Where the tag's length of 38 should stand, it
    // begins with 'G', which is 71.
    const std::vector<std::uint8_t> web{'G', 'E', 'T', ' ', '/'};
    EXPECT_EQ(decodeItemMessage(web).status, DecodeStatus::Bad);

    // A message that never ends is not waited for beyond the size of any real one.
    model::ArchiveWriter endless;
    endless.writeText(CurrentStreamTag);
    endless.writeDword(0x00010000);
    std::vector<std::uint8_t> huge = endless.takeBytes();
    // The filler brings the stream to the full size limit. From there the answer must be Bad, as
    // NeedMore would let a sender make the receiver collect bytes forever.
    huge.resize(MaxItemMessageBytes, 0xFF);
    EXPECT_EQ(decodeItemMessage(huge).status, DecodeStatus::Bad);
}

TEST(ItemMessage, TextsUpToTheirLimitPassAndLongerOnesAreRefused)
{
    CItemMessage message = offer();
    // The limit itself is still allowed; the single byte added below makes the text too long.
    message.item.message.assign(MaxItemTextBytes, 'x');
    EXPECT_EQ(decodeItemMessage(encodeItemMessage(message)).status, DecodeStatus::Complete);
    message.item.message.push_back('x');
    EXPECT_EQ(decodeItemMessage(encodeItemMessage(message)).status, DecodeStatus::Bad);
    // Starts from a fresh sample, so that the user name is the only text over the limit.
    message = offer();
    message.senderUser.assign(MaxItemTextBytes + 1, 'u');
    EXPECT_EQ(decodeItemMessage(encodeItemMessage(message)).status, DecodeStatus::Bad);
}

TEST(ItemMessage, TheEarlierTagReadsTheEarlierItemFormat)
{
    const CItemMessage sent = offer();
    model::ArchiveWriter writer;
    // Put together by hand because the message needs the earlier tag. The order is part of the
    // format: tag, flags, item, then group, computer, user and address.
    writer.writeText(EarlierStreamTag);
    writer.writeDword(flagsWord(sent));
    sent.item.serialize(writer, model::EarlierFormatTag);
    for (const std::string& text : {sent.group, sent.senderComputer, sent.senderUser, sent.senderAddress}) {
        writer.writeText(text);
    }
    const DecodeResult decoded = decodeItemMessage(writer.bytes());
    ASSERT_EQ(decoded.status, DecodeStatus::Complete);
    EXPECT_EQ(decoded.message.item.title, "Call Bo");
    EXPECT_EQ(decoded.message.item.message, "About\r\nFriday");
    EXPECT_EQ(decoded.message.senderUser, "mia");
}

TEST(ItemMessage, IdentityFieldsHavePlaceholdersAndTheNameForAMissingAddress)
{
    const SenderIdentity known = senderIdentity("desk", "mia", "10.0.0.2");
    EXPECT_EQ(known.computer, "desk");
    EXPECT_EQ(known.address, "10.0.0.2");
    const SenderIdentity noAddress = senderIdentity("desk", std::nullopt, std::nullopt);
    EXPECT_EQ(noAddress.user, "[Unknown User]");
    EXPECT_EQ(noAddress.address, "desk");
    // With no computer name either, the address takes over the computer's placeholder.
    const SenderIdentity nothing = senderIdentity(std::nullopt, "", "");
    EXPECT_EQ(nothing.computer, "[Unknown Host]");
    EXPECT_EQ(nothing.address, "[Unknown Host]");
}

} // namespace
} // namespace quorvalen::net

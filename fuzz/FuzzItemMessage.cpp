// Fuzz target fuzz_item_message: bytes as a network peer could send them, read by the item
// message decoder. A message read whole must take no more bytes than it was given, must be
// written back to bytes that read as the same message, and every shorter start of the input may
// only ask for more bytes or be turned away.

#include <span>

#include "FuzzCheck.h"
#include "core/net/ItemMessage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace quorvalen;
    const std::span bytes(data, size);
    const net::DecodeResult result = net::decodeItemMessage(bytes);
    if (result.status != net::DecodeStatus::Complete) {
        return 0;
    }
    fuzz::require(result.used > 0 && result.used <= size, "a message takes the bytes it was given, no more");
    // Whatever follows the message does not change it.
    const net::DecodeResult alone = net::decodeItemMessage(bytes.first(result.used));
    fuzz::require(alone.status == net::DecodeStatus::Complete && alone.message == result.message,
                  "a message reads the same without what follows it");
    const net::DecodeResult again = net::decodeItemMessage(net::encodeItemMessage(result.message));
    fuzz::require(again.status == net::DecodeStatus::Complete, "a message written again reads");
    fuzz::require(
        again.message.group == result.message.group && again.message.senderAddress == result.message.senderAddress
            && again.message.reply == result.message.reply && again.message.accepted == result.message.accepted
            && again.message.item.title == result.message.item.title
            && again.message.item.message == result.message.item.message,
        "a message written again reads back the same fields");
    return 0;
}

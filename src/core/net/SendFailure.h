#pragma once

#include <string>
#include <string_view>

namespace quorvalen::net {

enum class SendFailureKind
{
    Refused, // nothing listens on the port there
    Other,   // the name did not resolve, the network is unreachable, it took too long, ...
};

// Why a message could not be sent: the system's error number where the system gave one (0 when
// it did not, as for a name that did not resolve or a time limit of our own), and the cause in
// words; without words the system's own text for the number is used.
struct SendFailure
{
    SendFailureKind kind = SendFailureKind::Other;
    int systemError = 0;
    std::string cause;
};

// The message for an item, or an answer about one, that could not be sent to host.
std::string sendFailureText(const SendFailure& failure, bool answer, std::string_view host);

} // namespace quorvalen::net

#pragma once

#include <string>
#include <string_view>

namespace quorvalen::net {

enum class SendFailure
{
    Refused, // nothing listens on the port there
    Other,   // the name did not resolve, the network is unreachable, it took too long, ...
};

// The message for an item, or an answer about one, that could not be sent to host.
std::string sendFailureText(SendFailure failure, bool answer, std::string_view host, int errorNumber);

} // namespace quorvalen::net

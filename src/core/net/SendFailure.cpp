/*
 * Chooses a message by failure kind and by whether an answer was being sent.
 */
#include "core/net/SendFailure.h"

#include "core/base/Text.h"
#include "core/net/NetworkTexts.h"

namespace quorvalen::net {

std::string sendFailureText(SendFailure failure, bool answer, std::string_view host, int errorNumber)
{
    if (failure == SendFailure::Refused) {
        return answer ? std::string(texts::SenderGone) : fillPlaceholders(texts::ConnectionRefused, {host});
    }
    std::string text = fillPlaceholders(texts::SendFailed, {host});
    // Searching from the end finds the template's own placeholder even when the host contains
    // "%i".
    if (const std::size_t at = text.rfind("%i"); at != std::string::npos) {
        text.replace(at, 2, std::to_string(errorNumber));
    }
    return text;
}

} // namespace quorvalen::net

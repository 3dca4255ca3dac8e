/*
 * Words the message for a failed send. A refused connection gets a fixed text without number or
 * cause; other failures fill a template with the host, then the system's error number if there is
 * one, then the cause.
 */
#include "core/net/SendFailure.h"

#include <cstring>

#include "core/base/Text.h"
#include "core/net/NetworkTexts.h"

namespace quorvalen::net {

std::string sendFailureText(const SendFailure& failure, bool answer, std::string_view host)
{
    if (failure.kind == SendFailureKind::Refused) {
        return answer ? std::string(texts::SenderGone) : fillPlaceholders(texts::ConnectionRefused, {host});
    }
    std::string text = fillPlaceholders(texts::SendFailed, {host});
    const std::size_t number = text.rfind("  (Error Number: %i)");
    if (number != std::string::npos) {
        // Without a number of the system's the number part says nothing, so only the cause stays.
        text.replace(number,
                     std::string::npos,
                     failure.systemError != 0 ? "  (Error Number: " + std::to_string(failure.systemError) + ")" : "");
    }
    std::string cause = failure.cause;
    // A cause given in words wins; the system's text is used only when there is a number but no
    // words.
    if (cause.empty() && failure.systemError != 0) {
        cause = std::strerror(failure.systemError);
        cause += '.';
    }
    if (!cause.empty()) {
        text += (failure.systemError != 0 ? " " : "  ") + cause;
    }
    return text;
}

} // namespace quorvalen::net

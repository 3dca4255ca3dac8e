#pragma once

#include <string>

#include "core/mail/MailMessage.h"

namespace quorvalen::mail {

// A mailto: link that opens the message in the desktop's mail client. Every byte outside the
// unreserved characters is percent-encoded, so a title or body can never add fields of its own;
// line breaks in the body become CRLF as links require.
[[nodiscard]] std::string mailtoUrl(const MailMessage& message);

} // namespace quorvalen::mail

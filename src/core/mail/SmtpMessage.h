#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/base/Types.h"
#include "core/mail/MailMessage.h"

namespace quorvalen::mail {

// What the message text needs besides the message: the sender's address (the From and envelope
// address), when it is sent, and a unique left part for its Message-ID.
struct SmtpEnvelope
{
    std::string sender;
    Time date = 0;
    std::string uniqueId;
};

// True for a plain address "local@domain" that cannot break a header or an SMTP command.
[[nodiscard]] bool isSafeAddress(std::string_view address);

// An address as people write it: "sam@example.org", "<sam@example.org>" or
// "Sam Doe <sam@example.org>" (the name may be quoted).
struct MailAddress
{
    std::string name;
    std::string address; // a safe plain address
};

// The parts of a written address; nothing when its address part is not a safe plain address.
[[nodiscard]] std::optional<MailAddress> parseMailAddress(std::string_view text);

// The message as handed to an SMTP server: headers, a blank line and the body, every line ending
// in CRLF. Texts that are not plain ASCII travel encoded (RFC 2047 words, base64 body), so no
// title can add a header. The recipient and the sender may be written with a name; the sender's
// name stands in for an empty `fromName`. Nothing when either address is unusable.
[[nodiscard]] std::optional<std::string> smtpMessageText(const MailMessage& message, const SmtpEnvelope& envelope);

// "Tue, 15 Dec 2026 18:45:57 +0000": the date as the Date header writes it, in UTC.
[[nodiscard]] std::string rfc5322Date(Time time);

} // namespace quorvalen::mail

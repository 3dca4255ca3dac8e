#pragma once

#include "core/mail/ItemMailer.h"

namespace quorvalen::gui {

// The desktop's mail client, handed the message as a mailto: link; the user sends it from there.
class DesktopMailClient final : public mail::MailClient
{
public:
    mail::MailResult send(const mail::MailMessage& message, mail::MailMode mode) override;
};

} // namespace quorvalen::gui

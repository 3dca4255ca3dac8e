#pragma once

#include <string>

#include "core/mail/ItemMailer.h"

namespace quorvalen::gui {

// The desktop's mail client, handed the message as a mailto: link; the user sends it from there.
// Qt hands the link to xdg-open, which starts the desktop's program for mailto: links.
class DesktopMailClient final : public mail::MailClient
{
public:
    mail::MailResult send(const mail::MailMessage& message, mail::MailMode mode) override;
    [[nodiscard]] std::string attemptDescription() const override;

private:
    std::string m_attempt;
};

} // namespace quorvalen::gui

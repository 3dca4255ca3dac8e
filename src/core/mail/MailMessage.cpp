/*
 * Builds the mail for one item: composeMail takes recipient, sender name and addendum from the
 * settings, and mailBody joins the addendum to the item's message.
 */
#include "core/mail/MailMessage.h"

#include "core/settings/AppSettings.h"

namespace quorvalen::mail {

std::string mailBody(std::string_view addendum, std::string_view message)
{
    if (addendum.empty()) {
        return std::string(message);
    }
    std::string body(addendum);
    body += "\r\n";
    body += message;
    return body;
}

std::optional<MailMessage>
composeMail(const model::CToDoItem& item, const settings::CAppSettings& settings, MailMode mode)
{
    std::string recipient = settings.get<settings::Setting::MailTo>();
    // Only an empty setting counts as no recipient; one made of blanks is passed on as it is.
    if (recipient.empty()) {
        if (mode == MailMode::Automatic) {
            return std::nullopt;
        }
        recipient = NoRecipientText;
    }
    return MailMessage{item.title,
                       mailBody(settings.get<settings::Setting::Addendum>(), item.message),
                       recipient,
                       settings.get<settings::Setting::MailFrom>()};
}

} // namespace quorvalen::mail

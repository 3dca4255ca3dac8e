#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/model/ToDoItem.h"

namespace quorvalen::settings {
class CAppSettings;
}

namespace quorvalen::mail {

// Put in place of the recipient when "Mail To" is empty, so the user can correct it in the mail client.
inline constexpr std::string_view NoRecipientText = "[ENTER RECIPIENT EMAIL HERE]";

enum class MailMode
{
    Interactive, // the user's mail client shows the message before sending
    Automatic,   // a reminder: sent without a window
};

// One plain-text message for one item.
struct MailMessage
{
    std::string subject;
    std::string body;
    std::string recipient;
    std::string fromName;

    bool operator==(const MailMessage&) const = default;
};

// The addendum, a line break, then the message; the message alone when there is no addendum.
[[nodiscard]] std::string mailBody(std::string_view addendum, std::string_view message);

// The message for an item from the Mail settings. Automatic mail without a recipient is not made.
[[nodiscard]] std::optional<MailMessage>
composeMail(const model::CToDoItem& item, const settings::CAppSettings& settings, MailMode mode);

} // namespace quorvalen::mail

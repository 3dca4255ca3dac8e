#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/mail/MailMessage.h"
#include "core/model/AccountPorts.h"
#include "core/model/ItemRef.h"

namespace quorvalen::model {
class CToDoAccount;
}

namespace quorvalen::mail {

inline constexpr std::string_view MailFailedText =
    "The item could not be sent via E-Mail.\nNo mail program could be started.";

enum class MailResult
{
    Sent,
    Cancelled,   // the user closed the client's window without sending
    LogonFailed, // the client could not log on
    Failed,
};

// Whatever carries a message away: the desktop's mail client, or a mail server for reminders.
class MailClient : public model::Port
{
public:
    virtual MailResult send(const MailMessage& message, MailMode mode) = 0;
    // For the user, after a failed send: which command was tried and what became of it; may be empty.
    [[nodiscard]] virtual std::string attemptDescription() const { return {}; }
};

// Mails items of the account through a client. A cancel or a failed logon in the client is the
// user's business and counts as done.
class CItemMailer
{
public:
    CItemMailer(const model::CToDoAccount& account,
                const settings::CAppSettings& settings,
                MailClient& client,
                model::UserPrompts& prompts);

    bool mailItem(std::string_view group, std::uint32_t id, MailMode mode);
    bool mailItem(const model::CToDoItem& item, MailMode mode);
    // Each item in turn; every failure is told, and the next item is mailed all the same.
    void mailItems(const std::vector<model::ItemRef>& items);

private:
    const model::CToDoAccount& m_account;
    const settings::CAppSettings& m_settings;
    MailClient& m_client;
    model::UserPrompts& m_prompts;
};

} // namespace quorvalen::mail

/*
 * Sends to-do items by mail: the overload taking a group and id looks the item up and hands it to
 * the other, which composes the message and passes it to the client. mailItems runs through a list
 * and shows a warning for an item that failed.
 */
#include "core/mail/ItemMailer.h"

#include "core/model/ToDoAccount.h"

namespace quorvalen::mail {

// Holds references only, so the account, settings, client and prompts must outlive the mailer.
CItemMailer::CItemMailer(const model::CToDoAccount& account,
                         const settings::CAppSettings& settings,
                         MailClient& client,
                         model::UserPrompts& prompts)
    : m_account(account)
    , m_settings(settings)
    , m_client(client)
    , m_prompts(prompts)
{}

bool CItemMailer::mailItem(std::string_view group, std::uint32_t id, MailMode mode)
{
    model::CToDoItem item;
    return m_account.getItem(group, id, item) && mailItem(item, mode);
}

bool CItemMailer::mailItem(const model::CToDoItem& item, MailMode mode)
{
    const std::optional<MailMessage> message = composeMail(item, m_settings, mode);
    return message && m_client.send(*message, mode) != MailResult::Failed;
}

void CItemMailer::mailItems(const std::vector<model::ItemRef>& items)
{
    for (const model::ItemRef& ref : items) {
        if (!mailItem(ref.group, ref.id, MailMode::Interactive)) {
            const std::string attempt = m_client.attemptDescription();
            m_prompts.inform(std::string(MailFailedText) + (attempt.empty() ? "" : " " + attempt),
                             model::MessageIcon::Warning);
        }
    }
}

} // namespace quorvalen::mail

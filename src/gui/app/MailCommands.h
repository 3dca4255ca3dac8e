#pragma once

#include "core/mail/ItemMailer.h"

namespace quorvalen::model {
class CToDoAccount;
}
namespace quorvalen::settings {
class CAppSettings;
}

namespace quorvalen::gui {

class CommandActions;
class ItemCommands;
class ItemListCommands;

// "Mail Recipient" on the items the user acted on, through the desktop's mail client, and the
// mail of reminders through the mail server.
class MailCommands final
{
public:
    MailCommands(model::CToDoAccount& account,
                 settings::CAppSettings& settings,
                 model::UserPrompts& prompts,
                 CommandActions& actions,
                 ItemCommands& items,
                 ItemListCommands& lists,
                 mail::MailClient& desktopClient,
                 mail::MailClient& serverClient);
    // Takes the command's handler and rule back: the actions outlive this object.
    ~MailCommands();
    MailCommands(const MailCommands&) = delete;
    MailCommands& operator=(const MailCommands&) = delete;

    // A firing reminder's item; nothing is shown whatever happens.
    void mailReminder(const model::CToDoItem& item);

private:
    [[nodiscard]] bool canMail() const;
    void mailSelected();

    CommandActions& m_actions;
    ItemCommands& m_items;
    ItemListCommands& m_lists;
    mail::CItemMailer m_interactive;
    model::NullUserPrompts m_silent; // reminders never ask or tell the user anything
    mail::CItemMailer m_reminders;
};

} // namespace quorvalen::gui

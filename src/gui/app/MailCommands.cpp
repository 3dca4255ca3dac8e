/*
 * Connects two mailers, which share the account and settings, to their triggers. The Mail
 * Recipient command uses the interactive one, with the desktop client and the user's prompts;
 * reminders use the other, with the server client and silent prompts. The command takes its items
 * from the context list while there is one, otherwise from the main window's selection.
 */
#include "gui/app/MailCommands.h"

#include "core/model/ToDoAccount.h"
#include "gui/app/ItemCommands.h"
#include "gui/app/ItemListCommands.h"
#include "gui/common/CommandActions.h"
#include "gui/views/ItemListCtrl.h"

namespace quorvalen::gui {

// m_reminders is given m_silent, so m_silent has to stay declared before it in the class.
MailCommands::MailCommands(model::CToDoAccount& account,
                           settings::CAppSettings& settings,
                           model::UserPrompts& prompts,
                           CommandActions& actions,
                           ItemCommands& items,
                           ItemListCommands& lists,
                           mail::MailClient& desktopClient,
                           mail::MailClient& serverClient)
    : m_actions(actions)
    , m_items(items)
    , m_lists(lists)
    , m_interactive(account, settings, desktopClient, prompts)
    , m_reminders(account, settings, serverClient, m_silent)
{
    actions.setHandler(cmd::MailRecipient, [this] { mailSelected(); });
    actions.setEnabledRule(cmd::MailRecipient, [this] { return canMail(); });
}

MailCommands::~MailCommands()
{
    m_actions.forget(cmd::MailRecipient);
}

void MailCommands::mailReminder(const model::CToDoItem& item)
{
    m_reminders.mailItem(item, mail::MailMode::Automatic);
}

// Must pick its source as mailSelected() does, or the command would be enabled for other items
// than it mails.
bool MailCommands::canMail() const
{
    if (const CItemListCtrl* list = m_lists.contextList()) {
        return list->anySelected();
    }
    return !m_items.selectedItems().empty();
}

void MailCommands::mailSelected()
{
    const CItemListCtrl* list = m_lists.contextList();
    m_interactive.mailItems(list != nullptr ? list->selectedRefs() : m_items.selectedItems());
}

} // namespace quorvalen::gui

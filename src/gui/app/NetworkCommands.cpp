/*
 * Sends items to other computers, either those picked through the installed chooser or one of the
 * recent ones. The constructor registers handlers and enabled rules with the shared command
 * actions, plus a hook that refills the recent part of a Send To menu. If a context list is
 * current, its selection decides both whether sending is enabled and what goes out; otherwise the
 * main selection does. Recent computers are addressed by position, so list index, command id and
 * menu entry have to agree.
 */
#include "gui/app/NetworkCommands.h"

#include <QAction>
#include <QMenu>

#include "core/model/ToDoAccount.h"
#include "core/settings/AppSettings.h"
#include "gui/app/ItemCommands.h"
#include "gui/app/ItemListCommands.h"
#include "gui/common/CommandActions.h"
#include "gui/common/QtConvert.h"
#include "gui/views/ItemListCtrl.h"

namespace quorvalen::gui {

// As a child of the exchange the object is deleted with it at the latest, so the actions must
// still exist then: the destructor uses them.
NetworkCommands::NetworkCommands(model::CToDoAccount& account,
                                 settings::CAppSettings& settings,
                                 CommandActions& actions,
                                 ItemCommands& items,
                                 ItemListCommands& lists,
                                 ItemExchange& exchange)
    : QObject(&exchange)
    , m_account(account)
    , m_settings(settings)
    , m_actions(actions)
    , m_items(items)
    , m_lists(lists)
    , m_exchange(exchange)
{
    m_actions.setHandler(cmd::SendToComputers, [this] { sendToChosenComputers(); });
    m_actions.setEnabledRule(cmd::SendToComputers, [this] { return canSend(); });
    // The bound is inclusive: a maximum of 4 would register five commands, for indexes 0 to 4. The
    // destructor and rebuild use the same range.
    for (std::size_t index = 0; index <= settings::MaxRecentComputers; ++index) {
        const int id = cmd::RecentComputerFirst + static_cast<int>(index);
        m_actions.setHandler(id, [this, index] { sendToRecentComputer(index); });
        m_actions.setEnabledRule(id, [this] { return canSend(); });
    }
    // Every Send To menu lists the recent computers after its own entries.
    m_actions.prepareMenusWith(cmd::SendToComputers, [this](QMenu& sendTo) { rebuild(sendTo); });
}

NetworkCommands::~NetworkCommands()
{
    // The actions outlive these commands: nothing of them may be called afterwards.
    for (int id = cmd::RecentComputerFirst; id <= cmd::RecentComputerFirst + int{settings::MaxRecentComputers}; ++id) {
        m_actions.forget(id);
    }
    m_actions.forget(cmd::SendToComputers);
}

bool NetworkCommands::canSend() const
{
    // The list the user acted in sends even with the network off; the main menu does not.
    if (const CItemListCtrl* list = m_lists.contextList()) {
        // A context list settles the answer: with nothing selected in it, a selection in the main
        // window does not count.
        return list->anySelected();
    }
    return !m_settings.get<settings::Setting::NoNetwork>() && !m_items.selectedItems().empty();
}

std::vector<GroupItem> NetworkCommands::itemsToSend() const
{
    const CItemListCtrl* list = m_lists.contextList();
    const std::vector<model::ItemRef> refs = list != nullptr ? list->selectedRefs() : m_items.selectedItems();
    std::vector<GroupItem> items;
    for (const model::ItemRef& ref : refs) {
        model::CToDoItem item;
        // An item that can no longer be fetched is left out, so the result may be shorter than the
        // selection.
        if (m_account.getItem(ref.group, ref.id, item)) {
            items.emplace_back(ref.group, std::move(item));
        }
    }
    return items;
}

void NetworkCommands::sendToChosenComputers()
{
    // Collected before the dialog opens, so what was selected when the command started is what is
    // sent.
    const std::vector<GroupItem> items = itemsToSend();
    if (items.empty() || !m_chooser) {
        return;
    }
    const std::optional<std::vector<std::string>> computers = m_chooser();
    if (!computers || computers->empty()) {
        return;
    }
    m_exchange.sendItems(*computers, items);
    // Remembered whatever becomes of the sends.
    m_settings.addRecentComputers(*computers);
}

void NetworkCommands::sendToRecentComputer(std::size_t index)
{
    const std::vector<std::string> recent = m_settings.recentComputers();
    // Commands exist for every slot, but the list may be shorter.
    if (index >= recent.size()) {
        return;
    }
    m_exchange.sendItems({recent[index]}, itemsToSend());
}

void NetworkCommands::rebuild(QMenu& sendTo)
{
    // Whatever follows the fixed entries is the recent list of the last opening.
    const QList<QAction*> entries = sendTo.actions();
    // With Mail, Computers, marked separator, A and B, the first two stay and the other three go.
    bool recentPart = false;
    for (QAction* entry : entries) {
        if (entry->isSeparator() && entry->property("recentComputers").toBool()) {
            recentPart = true;
            delete entry;
        } else if (recentPart) {
            sendTo.removeAction(entry); // a command's own action, shared with other menus
        }
    }
    const std::vector<std::string> recent = m_settings.recentComputers();
    if (recent.empty()) {
        return;
    }
    QAction* separator = sendTo.addSeparator();
    separator->setProperty("recentComputers", true);
    // Names beyond the registered commands are not listed.
    for (std::size_t index = 0; index < recent.size() && index <= settings::MaxRecentComputers; ++index) {
        QAction* action = m_actions.action(cmd::RecentComputerFirst + static_cast<int>(index));
        // A name is shown as it is, "&" included.
        action->setText(toQString(recent[index]).replace(QLatin1Char('&'), QStringLiteral("&&")));
        sendTo.addAction(action);
    }
    m_actions.refresh();
}

} // namespace quorvalen::gui

/*
 * Gives item lists their context menu and supplies the handlers and enabling rules behind it.
 * Opening the menu stores the clicked list in m_contextList, refreshes the actions so that their
 * rules judge that list, and waits in exec() until the menu closes; a command chosen there works
 * on the stored list, which is then dropped. The two Quick List commands also work without a
 * stored list: they then act on what ItemCommands reports as selected and change the account
 * directly.
 */
#include "gui/app/ItemListCommands.h"

#include <QMenu>
#include <QPointer>

#include "core/model/ToDoAccount.h"
#include "gui/app/ItemCommands.h"
#include "gui/app/MainFrame.h"
#include "gui/common/CommandActions.h"
#include "gui/views/GroupView.h"
#include "gui/views/ItemListCtrl.h"
#include "gui/views/ItemView.h"

namespace quorvalen::gui {

using namespace Qt::Literals::StringLiterals;

ItemListCommands::ItemListCommands(model::CToDoAccount& account,
                                   CommandActions& actions,
                                   CMainFrame& frame,
                                   ItemCommands& items)
    : QObject(&frame)
    , m_account(account)
    , m_actions(actions)
    , m_frame(frame)
    , m_items(items)
{
    installCommands();
    buildContextMenu();
    // list() goes through the frame's item view and dereferences it unchecked, so the frame must
    // have built its panes before this object is constructed.
    connect(&list(), &CItemListCtrl::contextMenuRequested, this, [this](QPoint pos) { showContextMenu(list(), pos); });
}

CItemListCtrl* ItemListCommands::contextList() const
{
    return m_contextList.data();
}

CItemListCtrl& ItemListCommands::list() const
{
    return *m_frame.itemView().list();
}

void ItemListCommands::installCommands()
{
    // Each runs the context list's own action; without a context list they are disabled.
    const auto onList = [this](void (CItemListCtrl::*action)()) {
        // The returned handler is stored and runs long after onList has gone, so it captures the
        // member pointer by value. It looks the list up when it runs, not when it is installed.
        return [this, action] {
            if (CItemListCtrl* list = contextList()) {
                (list->*action)();
            }
            // Dropped once the action is done, so that a later trigger from elsewhere does not act
            // on this list.
            m_contextList = nullptr;
        };
    };
    const auto ruleOnList = [this](bool (CItemListCtrl::*rule)() const) {
        return [this, rule] {
            // No context list gives false, which keeps the command disabled.
            return contextList() != nullptr && (contextList()->*rule)();
        };
    };
    m_actions.setHandler(cmd::ListRemoveItems, onList(&CItemListCtrl::removeItems));
    m_actions.setEnabledRule(cmd::ListRemoveItems, ruleOnList(&CItemListCtrl::anySelected));
    m_actions.setHandler(cmd::ListMarkComplete, onList(&CItemListCtrl::markItemsComplete));
    m_actions.setEnabledRule(cmd::ListMarkComplete, ruleOnList(&CItemListCtrl::anySelectedNotDone));
    m_actions.setHandler(cmd::ListPostpone, onList(&CItemListCtrl::postponeOneDay));
    m_actions.setEnabledRule(cmd::ListPostpone, ruleOnList(&CItemListCtrl::anySelectedDated));
    m_actions.setHandler(cmd::ListProperties, [this] {
        CItemListCtrl* list = contextList();
        // Dropped before the sheet opens, unlike in onList: modifyItem() runs the sheet modally,
        // and rules evaluated meanwhile must not see a context list. The local pointer carries the
        // list on.
        m_contextList = nullptr;
        // The handler repeats the test of its enabling rule because front() needs at least one
        // row, and the sheet takes a single item.
        if (list != nullptr && list->selectedCount() == 1) {
            const model::ItemRef ref = list->selectedRefs().front();
            // The list may be destroyed while the modal sheet is open; the QPointer then turns
            // null and the refresh is skipped.
            const QPointer<CItemListCtrl> shown(list);
            m_items.modifyItem(ref.group, ref.id, SheetPage::General);
            // A finder window's rows are copies: the edited one is read again.
            if (shown) {
                shown->refreshRow(ref.group, ref.id);
            }
        }
    });
    m_actions.setEnabledRule(cmd::ListProperties,
                             [this] { return contextList() != nullptr && contextList()->selectedCount() == 1; });

    // The QuickList commands act on the context list while there is one, else on the selected items.
    m_actions.setHandler(cmd::AddToQuickList, [this, add = onList(&CItemListCtrl::addToQuickList)] {
        if (contextList() != nullptr) {
            // add was made by onList, so this branch also clears the context list.
            add();
        } else {
            changeQuickList(true);
        }
    });
    m_actions.setEnabledRule(cmd::AddToQuickList, [this] {
        return contextList() != nullptr ? contextList()->anySelectedNotInQuickList() : anySelectedInQuickList(false);
    });
    m_actions.setHandler(cmd::RemoveFromQuickList, [this, remove = onList(&CItemListCtrl::removeFromQuickList)] {
        if (contextList() != nullptr) {
            remove();
        } else {
            changeQuickList(false);
        }
    });
    m_actions.setEnabledRule(cmd::RemoveFromQuickList, [this] {
        return contextList() != nullptr ? contextList()->anySelectedInQuickList() : anySelectedInQuickList(true);
    });
}

void ItemListCommands::buildContextMenu()
{
    using namespace cmd;
    m_contextMenu = m_actions.buildMenu({}, {ListRemoveItems, ListMarkComplete, ListPostpone, None}, &m_frame);
    // The list names these two without the main menu's keys.
    m_actions.addEntry(m_contextMenu, AddToQuickList, u"Add to &Quick List"_s);
    m_actions.addEntry(m_contextMenu, RemoveFromQuickList, u"Re&move From Quick List"_s);
    m_contextMenu->addSeparator();
    // addMenu() does not take ownership of a submenu, so the context menu is handed over as its
    // parent.
    m_contextMenu->addMenu(m_actions.buildMenu(u"&Send To"_s, {MailRecipient, SendToComputers}, m_contextMenu));
    m_actions.addEntry(m_contextMenu, ListPrintItems);
    m_actions.addEntry(m_contextMenu, ListPrintAll);
    m_contextMenu->addSeparator();
    m_actions.addEntry(m_contextMenu, ListProperties);
}

void ItemListCommands::openListMenu(CItemListCtrl& list, const QPoint& globalPos, MenuAnchor anchor)
{
    // exec() places the menu's top left corner, so for BottomLeft the point moves up by the menu's
    // height: at y = 500 with a height hint of 180 the menu starts at y = 320 and ends at the
    // given point.
    const QPoint at =
        anchor == MenuAnchor::BottomLeft ? globalPos - QPoint(0, m_contextMenu->sizeHint().height()) : globalPos;
    showContextMenu(list, at);
}

void ItemListCommands::showContextMenu(CItemListCtrl& list, const QPoint& globalPos)
{
    // Must come before refresh(), because the rules read m_contextList; the other way round the
    // entries would be enabled for the state before the click.
    m_contextList = &list;
    m_actions.refresh();
    m_contextMenu->exec(globalPos);
    // Whatever was chosen, or nothing, the list stops being the context list.
    m_contextList = nullptr;
    // The rules now see no context list again: the list commands become disabled, and the Quick
    // List commands go back to the selected items.
    m_actions.refresh();
}

bool ItemListCommands::anySelectedInQuickList(bool inList) const
{
    // Evaluated on every refresh: the list answers from its rows instead of fetching each item.
    if (!m_items.treeSituation()) {
        return inList ? list().anySelectedInQuickList() : list().anySelectedNotInQuickList();
    }
    const CGroupView& tree = m_frame.groupView();
    model::CToDoItem item;
    // The tree offers a single item, so one of Add and Remove is enabled and the other is not.
    // When getItem() finds nothing, both are disabled and the unfilled item is not looked at.
    return m_account.getItem(tree.selectedGroup(), tree.selectedItemId(), item) && item.inQuickList == inList;
}

void ItemListCommands::changeQuickList(bool add)
{
    // Lives until the function returns, so one scope spans the changes to all the selected items.
    const model::CToDoAccount::EditScope step(
        m_account, add ? model::editnames::AddToQuickList : model::editnames::RemoveFromQuickList);
    // selectedItems() returns a vector by value, so the loop runs over a snapshot that stays valid
    // when the changes update the views or their selection.
    for (const model::ItemRef& ref : m_items.selectedItems()) {
        if (add) {
            m_account.addToQuickList(ref.group, ref.id);
        } else {
            m_account.removeFromQuickList(ref.group, ref.id);
        }
    }
    m_actions.refresh();
}

} // namespace quorvalen::gui

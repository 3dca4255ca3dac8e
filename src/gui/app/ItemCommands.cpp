/*
 * Carries out the item commands on either the tree's selected item or the rows selected in the
 * right pane's list. treeSituation() makes that choice, and selectedItems() and the Remove rule
 * both follow it, so a command is enabled for the same items it will act on. Adding and modifying
 * go through a sheet filled from the account, and the account is changed only once the sheet is
 * accepted.
 */
#include "gui/app/ItemCommands.h"

#include <QApplication>

#include "core/model/Messages.h"
#include "core/model/ToDoAccount.h"
#include "core/settings/AppSettings.h"
#include "gui/app/MainFrame.h"
#include "gui/common/CommandActions.h"
#include "gui/views/GroupView.h"
#include "gui/views/ItemListCtrl.h"
#include "gui/views/ItemView.h"

namespace quorvalen::gui {

ItemCommands::ItemCommands(model::CToDoAccount& account,
                           settings::CAppSettings& settings,
                           model::UserPrompts& prompts,
                           CommandActions& actions,
                           CMainFrame& frame,
                           const Clock& clock)
    : QObject(&frame)
    , m_account(account)
    , m_settings(settings)
    , m_prompts(prompts)
    , m_actions(actions)
    , m_frame(frame)
    , m_clock(clock)
{
    CGroupView& tree = m_frame.groupView();
    // An item id of 0 means that no item is selected in the tree, for example when a group is.
    const auto treeItem = [&tree] {
        return tree.selectedItemId() != 0;
    };
    m_actions.setHandler(cmd::AddItem, [this] { addItem(); });
    m_actions.setEnabledRule(cmd::AddItem, [&tree] { return !tree.selectedGroup().empty(); });
    // Properties acts on the one item the other item commands would act on.
    m_actions.setHandler(cmd::Properties, [this] {
        // The count is checked again at the moment of use, so none or several selected items open
        // no sheet.
        if (const std::vector<model::ItemRef> items = selectedItems(); items.size() == 1) {
            modifyItem(items.front().group, items.front().id, SheetPage::General);
        }
    });
    m_actions.setEnabledRule(cmd::Properties, [this] { return selectedItems().size() == 1; });
    m_actions.setHandler(cmd::RemoveItems, [this] { removeItems(); });
    // Has to make the same choice as selectedItems(); otherwise the command could be enabled with
    // nothing to remove.
    m_actions.setEnabledRule(cmd::RemoveItems, [this, treeItem] {
        return treeSituation() ? treeItem() : m_frame.itemView().list()->anySelected();
    });
    m_actions.setHandler(cmd::TaskCompleted, [this] { toggleTaskCompleted(); });
    m_actions.setEnabledRule(cmd::TaskCompleted, treeItem);
    // A failed lookup, as with no item selected, leaves the mark off because && stops before
    // reading done.
    m_actions.setCheckedRule(cmd::TaskCompleted, [this, &tree] {
        model::CToDoItem item;
        return m_account.getItem(tree.selectedGroup(), tree.selectedItemId(), item) && item.done;
    });
    m_actions.setHandler(cmd::InsertDateTime, [this] { m_frame.itemView().insertDateTime(); });
    m_actions.setEnabledRule(cmd::InsertDateTime,
                             [this] { return m_account.isOpen() && m_frame.itemView().previewShown(); });
}

NewItemSheetContext ItemCommands::sheetContext() const
{
    return {m_account.groupNames(), m_settings, m_clock, m_prompts, m_help};
}

bool ItemCommands::runSheet(CNewItemSheet& sheet)
{
    m_frame.itemView().commitPreview();
    // A runner that has been set takes the place of the modal exec(), and its result counts as the
    // user's acceptance.
    return m_sheetRunner ? m_sheetRunner(sheet) : sheet.exec() == QDialog::Accepted;
}

void ItemCommands::addItem(std::optional<Time> presetDue)
{
    std::string selected = m_frame.groupView().selectedGroup();
    // Only a preset day allows a start without a selected group. With groups Home and Work and
    // none selected, the sheet starts on Home; in an account without groups the name stays empty
    // and the method returns below.
    if (selected.empty() && presetDue && m_account.isOpen()) {
        // A day chosen in the calendar needs no group in the tree; the sheet offers them all.
        const std::vector<std::string> groups = m_account.groupNames();
        selected = groups.empty() ? std::string() : groups.front();
    }
    if (!m_account.isOpen() || selected.empty()) {
        return;
    }
    CNewItemSheet sheet(sheetContext(), m_account.makeItem(), selected, false, presetDue, SheetPage::General, &m_frame);
    if (!runSheet(sheet)) {
        return;
    }
    // The new item's creation time is the moment it is stored, not when the sheet opened.
    model::CToDoItem item = sheet.item();
    item.created = m_clock.now();
    // The group comes from the sheet and not from selected, as the user may have picked another
    // one there.
    m_account.addItem(sheet.groupName(), item); // the right pane's list follows
    m_actions.refresh();
}

void ItemCommands::modifyItem(const std::string& group, std::uint32_t id, SheetPage firstPage)
{
    model::CToDoItem item;
    if (!m_account.getItem(group, id, item)) {
        return;
    }
    // The pointer is not tested, as getItem() has just found the item in that group. The name is
    // kept as a string of its own, so it does not depend on the caller's reference while the sheet
    // is open.
    const std::string groupName = m_account.group(group)->name();
    CNewItemSheet sheet(sheetContext(), item, groupName, true, std::nullopt, firstPage, &m_frame);
    if (!runSheet(sheet)) {
        return;
    }
    // Takes both the group the item was in and the one chosen in the sheet, which differ when the
    // user moves the item.
    m_account.modifyItem(groupName, id, sheet.item(), sheet.groupName());
    m_actions.refresh();
}

void ItemCommands::removeItems()
{
    const std::vector<model::ItemRef> items = selectedItems();
    if (items.empty() || !m_prompts.askYesNo(std::string(model::messages::DeleteItemsQuestion))) {
        return;
    }
    m_account.deleteItems(items); // the right pane's list follows
    m_actions.refresh();
}

void ItemCommands::toggleTaskCompleted()
{
    const CGroupView& tree = m_frame.groupView();
    const std::string group = tree.selectedGroup();
    model::CToDoItem item;
    if (m_account.getItem(group, tree.selectedItemId(), item)) {
        // Writes the opposite of the state just read, so an item that is done becomes open again;
        // without an item only the refresh runs.
        m_account.setDone(group, item.id, !item.done);
    }
    m_actions.refresh();
}

// True when the tree or a child widget such as an editor in it has the focus, and also when the
// right pane is hidden or shows something other than the list, since there are then no rows to act
// on. A null focus widget simply leaves the decision to the other two tests.
bool ItemCommands::treeSituation() const
{
    const QWidget* focus = QApplication::focusWidget();
    const CGroupView& tree = m_frame.groupView();
    const bool treeFocus = focus != nullptr && (focus == &tree || tree.isAncestorOf(focus));
    return treeFocus || m_frame.rightPaneHidden() || m_frame.itemView().whatIsShown() != CItemView::ListShown;
}

std::vector<model::ItemRef> ItemCommands::selectedItems() const
{
    const CGroupView& tree = m_frame.groupView();
    const std::string group = tree.selectedGroup();
    std::vector<model::ItemRef> items;
    // The two sources are never mixed: with the focus in the tree, three selected rows in the list
    // are ignored and the result holds the tree's one item, or nothing if its id is 0.
    if (treeSituation()) {
        if (const std::uint32_t id = tree.selectedItemId(); id != 0) {
            items.push_back({group, id});
        }
        return items;
    }
    // Each row with its own group: search results come from every group.
    return m_frame.itemView().list()->selectedRefs();
}

} // namespace quorvalen::gui

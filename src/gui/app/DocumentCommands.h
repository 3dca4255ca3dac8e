#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QStringList>

#include "core/model/QuickList.h"

class QMenu;
class QPoint;

namespace quorvalen::model {
class CToDoAccount;
class UserPrompts;
} // namespace quorvalen::model
namespace quorvalen::settings {
class CAppSettings;
}

namespace quorvalen::gui {

class CItemListCtrl;
class CMainFrame;
class CommandActions;

// The account, group and item commands of the main window and the commands of an item list's
// context menu: what each does and when it is enabled.
class DocumentCommands final : public QObject
{
    Q_OBJECT

public:
    // The name of a new group, or nothing when cancelled; a plain text prompt by default.
    using GroupNameDialog = std::function<std::optional<std::string>()>;

    DocumentCommands(model::CToDoAccount& account,
                     settings::CAppSettings& settings,
                     model::UserPrompts& prompts,
                     CommandActions& actions,
                     CMainFrame& frame);
    ~DocumentCommands() override;

    void setGroupNameDialog(GroupNameDialog dialog) { m_groupNameDialog = std::move(dialog); }

    // The items the item commands act on: the tree's item while the tree has the focus or no item
    // list shows, otherwise the rows selected in the right pane's list.
    [[nodiscard]] std::vector<model::ItemRef> selectedItems() const;
    // The list whose context menu is open, if any.
    [[nodiscard]] CItemListCtrl* contextList() const;

    // Opens the item list's context menu; the list is the context list until the menu has closed.
    void showContextMenu(CItemListCtrl& list, const QPoint& globalPos);
    [[nodiscard]] QMenu& contextMenu() const { return *m_contextMenu; }

    // New account: the open one is saved first.
    void newAccount();
    // A second start asked for a new item: one is added to the selected group (or the first) and
    // selected. Without an account the user is told how to make one.
    void makeItemOnRequest();
    // Folders dropped on the window: each is opened as an account in turn.
    void openFolders(const QStringList& folders);

private:
    void installAccountCommands();
    void installGroupCommands();
    void installItemCommands();
    void installContextCommands();
    void buildContextMenu();
    void openAccount();
    void closeAccount();
    void addGroup();
    void removeGroup();
    void removeItems();
    void toggleTaskCompleted();
    void changeQuickList(bool add);
    [[nodiscard]] bool treeSituation() const;
    [[nodiscard]] bool anySelectedInQuickList(bool inList) const;
    [[nodiscard]] CItemListCtrl& list() const;

    model::CToDoAccount& m_account;
    settings::CAppSettings& m_settings;
    model::UserPrompts& m_prompts;
    CommandActions& m_actions;
    CMainFrame& m_frame;
    GroupNameDialog m_groupNameDialog;
    QMenu* m_contextMenu = nullptr;
    QPointer<CItemListCtrl> m_contextList;
};

} // namespace quorvalen::gui

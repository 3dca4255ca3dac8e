#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QObject>
#include <QPointer>
#include <QStringList>

#include "core/base/Clock.h"
#include "core/model/QuickList.h"
#include "gui/common/HelpOpener.h"
#include "gui/dialogs/NewItemSheet.h"
#include "gui/lists/ItemListMenu.h"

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
class TodayWindow;

// The account, group and item commands of the main window, the commands of an item list's
// context menu and the finders (Things To Do Today, Find Items): what each does and when it is
// enabled.
class DocumentCommands final
    : public QObject
    , public ItemListMenu
{
    Q_OBJECT

public:
    // Runs the item sheet modally; true when it ended with OK. Tests fill the sheet in here.
    using SheetRunner = std::function<bool(CNewItemSheet&)>;
    // The Manage Accounts dialog.
    using ManageDialog = std::function<void()>;

    DocumentCommands(model::CToDoAccount& account,
                     settings::CAppSettings& settings,
                     model::UserPrompts& prompts,
                     CommandActions& actions,
                     CMainFrame& frame,
                     const Clock& clock);
    ~DocumentCommands() override;

    void setSheetRunner(SheetRunner runner) { m_sheetRunner = std::move(runner); }
    void setManageDialog(ManageDialog dialog) { m_manageDialog = std::move(dialog); }
    // Help for the dialogs and for F1 in the main window.
    void setHelpOpener(HelpOpener help);

    // Add Item: the sheet for a new item of the selected group; presetDue is a date picked elsewhere
    // (the calendar), where the first group stands in when the tree has none selected.
    void addItem(std::optional<Time> presetDue = std::nullopt);
    // Modify item: the sheet on a stored item, opened on firstPage. Nothing happens for an item
    // that no longer exists.
    void modifyItem(const std::string& group, std::uint32_t id, SheetPage firstPage);

    // The items the item commands act on: the tree's item while the tree has the focus or no item
    // list shows, otherwise the rows selected in the right pane's list.
    [[nodiscard]] std::vector<model::ItemRef> selectedItems() const;
    // The list whose context menu is open, if any.
    [[nodiscard]] CItemListCtrl* contextList() const;

    // Opens the item list's context menu; the list is the context list until the menu has closed.
    void showContextMenu(CItemListCtrl& list, const QPoint& globalPos);
    [[nodiscard]] QMenu& contextMenu() const { return *m_contextMenu; }
    // ItemListMenu: the same menu for the lists of the finder windows.
    void openListMenu(CItemListCtrl& list, const QPoint& globalPos, MenuAnchor anchor) override;

    [[nodiscard]] TodayWindow& todayWindow() const { return *m_today; }

    // New account: the open one is saved first.
    void newAccount();
    // Paths dropped on the window: each folder is opened as an account in turn; a file is
    // reported as an account that cannot be opened.
    void openDroppedPaths(const QStringList& paths);

private:
    void installAccountCommands();
    void installGroupCommands();
    void installItemCommands();
    void installCalendarCommands();
    void installContextCommands();
    void installFinderCommands();
    void installIcalCommands();
    void findItems();
    void buildContextMenu();
    void openAccount();
    void closeAccount();
    // Saves the open account before another replaces it; false when it could not be saved and the
    // user keeps it.
    bool saveBeforeReplacing();
    void addGroup();
    void removeGroup();
    void deleteAllItemsInGroup();
    void removeItems();
    void toggleTaskCompleted();
    [[nodiscard]] NewItemSheetContext sheetContext() const;
    bool runSheet(CNewItemSheet& sheet);
    void changeQuickList(bool add);
    [[nodiscard]] bool treeSituation() const;
    [[nodiscard]] bool anySelectedInQuickList(bool inList) const;
    [[nodiscard]] CItemListCtrl& list() const;

    model::CToDoAccount& m_account;
    settings::CAppSettings& m_settings;
    model::UserPrompts& m_prompts;
    CommandActions& m_actions;
    CMainFrame& m_frame;
    const Clock& m_clock;
    SheetRunner m_sheetRunner;
    ManageDialog m_manageDialog;
    HelpOpener m_help;
    QMenu* m_contextMenu = nullptr;
    QPointer<CItemListCtrl> m_contextList;
    QString m_lastFindText; // Find Items starts from the last search while the program runs
    std::unique_ptr<TodayWindow> m_today;
};

} // namespace quorvalen::gui

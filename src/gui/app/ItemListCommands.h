#pragma once

#include <QObject>
#include <QPointer>

#include "gui/lists/ItemListMenu.h"

class QMenu;
class QPoint;

namespace quorvalen::model {
class CToDoAccount;
}

namespace quorvalen::gui {

class CItemListCtrl;
class CMainFrame;
class CommandActions;
class ItemCommands;

// The context menu of item lists and the commands that act on a list's selected rows, or, from
// the main menu, on the selected items (the Quick List commands).
class ItemListCommands final
    : public QObject
    , public ItemListMenu
{
    Q_OBJECT

public:
    ItemListCommands(model::CToDoAccount& account, CommandActions& actions, CMainFrame& frame, ItemCommands& items);

    // The list whose context menu is open, if any.
    [[nodiscard]] CItemListCtrl* contextList() const;

    // Opens the item list's context menu; the list is the context list until the menu has closed.
    void showContextMenu(CItemListCtrl& list, const QPoint& globalPos);
    [[nodiscard]] QMenu& contextMenu() const { return *m_contextMenu; }
    // ItemListMenu: the same menu for the lists of the finder windows.
    void openListMenu(CItemListCtrl& list, const QPoint& globalPos, MenuAnchor anchor) override;

private:
    void installCommands();
    void buildContextMenu();
    void changeQuickList(bool add);
    [[nodiscard]] bool anySelectedInQuickList(bool inList) const;
    [[nodiscard]] CItemListCtrl& list() const;

    model::CToDoAccount& m_account;
    CommandActions& m_actions;
    CMainFrame& m_frame;
    ItemCommands& m_items;
    QMenu* m_contextMenu = nullptr;
    QPointer<CItemListCtrl> m_contextList;
};

} // namespace quorvalen::gui

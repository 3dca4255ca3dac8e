#pragma once

class QPoint;

namespace quorvalen::gui {

class CItemListCtrl;

// Where a list's menu of row actions opens relative to the point given.
enum class MenuAnchor
{
    TopLeft,    // a right click or the menu key: the menu hangs below the point
    BottomLeft, // a button along the window's bottom edge: the menu stands on the point
};

// Opens the menu of row actions for a list, with that list as the one its commands act on.
// Implemented by whoever runs those commands; lists and their windows only ask for it.
class ItemListMenu
{
public:
    ItemListMenu() = default;
    ItemListMenu(const ItemListMenu&) = delete;
    ItemListMenu& operator=(const ItemListMenu&) = delete;
    virtual ~ItemListMenu() = default;

    virtual void openListMenu(CItemListCtrl& list, const QPoint& globalPos, MenuAnchor anchor) = 0;
};

} // namespace quorvalen::gui

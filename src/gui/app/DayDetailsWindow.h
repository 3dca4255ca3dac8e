#pragma once

#include <memory>
#include <vector>

#include <QDate>
#include <QString>

#include "core/base/Clock.h"
#include "core/finders/DueItems.h"

class QDialog;
class QWidget;

namespace quorvalen::model {
class CToDoAccount;
class UserPrompts;
} // namespace quorvalen::model

namespace quorvalen::gui {

class CItemListDlg;
class ItemListMenu;

// The window that lists the items of a calendar day with their groups: the item list window, made
// on first use and filled anew for each day shown, acting on its rows through the list menu.
class DayDetailsWindow final
{
public:
    DayDetailsWindow(model::CToDoAccount& account,
                     model::UserPrompts& prompts,
                     const Clock& clock,
                     ItemListMenu& menu,
                     QWidget* owner);
    ~DayDetailsWindow();
    DayDetailsWindow(const DayDetailsWindow&) = delete;
    DayDetailsWindow& operator=(const DayDetailsWindow&) = delete;

    void show(QDate date, const std::vector<finders::FoundItem>& items);
    // The window, once shown; null before.
    [[nodiscard]] CItemListDlg* window() const { return m_window.get(); }
    [[nodiscard]] static QString title(QDate date);

private:
    model::CToDoAccount& m_account;
    model::UserPrompts& m_prompts;
    const Clock& m_clock;
    ItemListMenu& m_menu;
    QWidget* m_owner;
    std::unique_ptr<CItemListDlg> m_window;
};

} // namespace quorvalen::gui

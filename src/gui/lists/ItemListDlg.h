#pragma once

#include <optional>
#include <vector>

#include <QDialog>

#include "core/base/Clock.h"
#include "core/base/Types.h"
#include "core/finders/DueItems.h"
#include "core/model/AccountPorts.h"

class QPushButton;

namespace quorvalen::model {
class CToDoAccount;
}

namespace quorvalen::gui {

class CItemListCtrl;
class ItemListMenu;

// Where a list window is and whether it counts as shown (for storing its placement).
struct ListWindowPlacement
{
    std::optional<Rect> rect; // nothing while the window has never been shown
    bool shown = false;
};

// A resizable modeless window around an item list, with an "Actions" button that opens the list's
// menu of row actions and a Close button that only hides it. Things To Do Today and a calendar
// day's details use it; its rows are a snapshot, so rows acted on through its menu are refreshed
// or taken out, and nothing else.
class CItemListDlg final : public QDialog
{
    Q_OBJECT

public:
    CItemListDlg(const QString& title,
                 model::CToDoAccount& account,
                 model::UserPrompts& prompts,
                 const Clock& clock,
                 ItemListMenu& menu,
                 QWidget* owner = nullptr);
    CItemListDlg(const CItemListDlg&) = delete;
    CItemListDlg& operator=(const CItemListDlg&) = delete;
    ~CItemListDlg() override;

    // Replaces the rows with these items, sorted by the list's sort column.
    void fill(const std::vector<finders::FoundItem>& found);
    void clear();
    // Shows (raised) or hides the window; the first show centres it unless a place was given.
    void showWindow(bool show);
    // Where the window was last (also while hidden) and whether it is meant to be shown.
    [[nodiscard]] ListWindowPlacement placement() const;
    // The place the first show uses instead of centring; brought back onto the screen.
    void setInitialGeometry(const Rect& rect);

    [[nodiscard]] CItemListCtrl& list() const { return *m_list; }
    [[nodiscard]] QPushButton& actionsButton() const { return *m_actions; }
    [[nodiscard]] QPushButton& closeButton() const { return *m_close; }

    static constexpr int MinimumWidth = 300;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void layOut();
    void openActionsMenu();
    void placeFirstTime();

    ItemListMenu& m_menu;
    CItemListCtrl* m_list;
    QPushButton* m_actions;
    QPushButton* m_close;
    std::optional<Rect> m_initialGeometry;
    bool m_shown = false;
    bool m_placed = false;
};

} // namespace quorvalen::gui

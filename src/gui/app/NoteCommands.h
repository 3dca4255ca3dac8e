#pragma once

#include <functional>
#include <memory>

#include <QObject>

#include "core/base/Clock.h"
#include "gui/notes/NoteHost.h"

namespace quorvalen::model {
class CQuickList;
class CToDoAccount;
class UserPrompts;
} // namespace quorvalen::model
namespace quorvalen::settings {
class CAppSettings;
}
namespace quorvalen::views {
class DesktopWindows;
}

class QMenu;

namespace quorvalen::gui {

class CMainFrame;
class CNoteList;
class CommandActions;
class ItemCommands;

// The notes of the program and the account's note commands: Show and Hide Note, Show and Hide
// Group Notes, Make Item And Note, Always On Top and Copy Look To All Visible. It is also what the
// notes ask of the main window.
class NoteCommands final
    : public QObject
    , public NoteHost
{
    Q_OBJECT

public:
    NoteCommands(model::CToDoAccount& account,
                 settings::CAppSettings& settings,
                 model::UserPrompts& prompts,
                 CommandActions& actions,
                 CMainFrame& frame,
                 ItemCommands& items,
                 const model::CQuickList& quickList,
                 const Clock& clock,
                 std::unique_ptr<views::DesktopWindows> desktop);
    ~NoteCommands() override;

    [[nodiscard]] CNoteList& notes() const { return *m_notes; }

    // Make Item And Note: a new item in the selected group (or a new one) with its note open.
    // Without an account the user is told how to make one.
    void makeItemAndNote();
    // A QuickList entry chosen in the tray: the main window shows, then the entry's note is shown
    // (and takes the focus) or hidden, or, as "QuickListAction" says, its item is selected.
    void chooseQuickListEntry(std::size_t index);

    [[nodiscard]] std::optional<QRect> visibleMainWindow() const override;
    void selectItem(const model::ItemRef& item) override;
    void editLook(const model::ItemRef& item) override;
    void showNoteMenu(const model::ItemRef& item, QWidget& note, const QPoint& globalPos) override;
    void printItem(const model::ItemRef& item) override;
    // What Ctrl+P in a note runs.
    void setItemPrinter(std::function<void(const model::ItemRef&)> printer) { m_printItem = std::move(printer); }
    // The note's menu, built once.
    [[nodiscard]] QMenu& noteMenu();

private:
    void installCommands();
    // The item the single-item note commands act on: the first selected one.
    [[nodiscard]] std::optional<model::ItemRef> focusedItem() const;

    model::CToDoAccount& m_account;
    settings::CAppSettings& m_settings;
    const model::CQuickList& m_quickList;
    model::UserPrompts& m_prompts;
    CommandActions& m_actions;
    CMainFrame& m_frame;
    ItemCommands& m_items;
    std::unique_ptr<CNoteList> m_notes;
    QMenu* m_menu = nullptr;
    std::function<void(const model::ItemRef&)> m_printItem;
};

} // namespace quorvalen::gui

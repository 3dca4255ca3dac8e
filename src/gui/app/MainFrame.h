#pragma once

#include <functional>
#include <optional>
#include <string>

#include <QMainWindow>
#include <QStringList>

#include "core/base/Types.h"
#include "core/model/AccountListener.h"
#include "core/model/AccountPorts.h"

class QLabel;
class QMimeData;
class QScreen;
class QSplitter;
class QToolBar;

namespace quorvalen {
class Clock;
}
namespace quorvalen::model {
class CToDoAccount;
}
namespace quorvalen::settings {
class CAppSettings;
}

namespace quorvalen::gui {

class CommandActions;
class CGroupView;
class CItemView;
class SearchBox;

// The main window: menus, toolbar, status bar and the splitter with the group tree on the left and
// the right pane. It keeps its placement and pane layout in the settings and runs its own commands
// (the view commands, Hide Window, the bars, Exit). It subscribes its panes and itself to the
// account: the title follows the open account, and what belongs to the window rather than the
// account (the selected group, the pane's mode) is kept when an account closes.
class CMainFrame final
    : public QMainWindow
    , public model::AccountListener
{
    Q_OBJECT

public:
    CMainFrame(model::CToDoAccount& account,
               settings::CAppSettings& settings,
               model::UserPrompts& prompts,
               CommandActions& actions,
               const Clock& clock,
               QWidget* parent = nullptr);
    ~CMainFrame() override;

    [[nodiscard]] CGroupView& groupView() const { return *m_groupView; }
    [[nodiscard]] CItemView& itemView() const { return *m_itemView; }
    [[nodiscard]] QSplitter& splitter() const { return *m_splitter; }
    [[nodiscard]] QToolBar& toolBar() const { return *m_toolBar; }
    [[nodiscard]] SearchBox& searchBox() const { return *m_searchBox; }

    // What could not be saved and why, shown in the status bar beside a mark in the title; empty
    // once a save has written everything.
    void setSaveFailure(const QString& text);
    [[nodiscard]] const QString& saveFailure() const { return m_saveFailure; }
    // Ends the program without a question, as at logout: what cannot be saved goes to keepUnsaved.
    void endRegardless();
    void setKeepUnsaved(std::function<void()> keep) { m_keepUnsaved = std::move(keep); }

    // Whether a hidden window can be brought back (a tray exists); otherwise hiding minimises.
    void setHidingAllowed(std::function<bool()> allowed) { m_hidingAllowed = std::move(allowed); }

    // Places and shows the window as stored (or at its default place), with the stored pane layout.
    void restorePlacement();
    // The end of the program: closes the open account, remembering it for the next start, and
    // stores placement, bars and pane layout. Runs once.
    void saveFrameState();
    // The end of the session may still be cancelled: the account is saved and remembered, but
    // stays open.
    void saveSessionState();

    void toggleMainWindow();
    void bringToFront();

    [[nodiscard]] bool rightPaneHidden() const;
    void hideRightPane();
    void showRightPane();
    [[nodiscard]] int leftPaneWidth() const;

    // Local files and folders dropped on the window are offered through pathsDropped from now on.
    void acceptFolderDrops() { setAcceptDrops(true); }

    // model::AccountListener
    void accountOpened(const model::CToDoAccount& account) override;
    void accountClosing(const model::CToDoAccount& account) override;
    void accountClosed(const model::CToDoAccount& account) override;

signals:
    void closed();
    // Each is to be opened as an account folder; a file cannot be one and is reported.
    void pathsDropped(const QStringList& paths);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void installSearch();
    void buildPanes(model::UserPrompts& prompts, const Clock& clock);
    void installFrameCommands();
    void installViewCommands();
    void connectSelectionChanges();
    void watchScreen(QScreen* screen);
    void fitToNewScreen();
    void storeLayout();
    void restoreBarState();
    void showAsStored(int show);
    void setTitle(const std::string& title);
    void focusMainWindow();
    [[nodiscard]] bool hidingAllowed() const { return !m_hidingAllowed || m_hidingAllowed(); }
    [[nodiscard]] static QStringList localPaths(const QMimeData* data);

    model::CToDoAccount& m_account;
    settings::CAppSettings& m_settings;
    model::UserPrompts& m_prompts;
    CommandActions& m_actions;
    std::function<bool()> m_hidingAllowed;
    QSplitter* m_splitter = nullptr;
    CGroupView* m_groupView = nullptr;
    CItemView* m_itemView = nullptr;
    QToolBar* m_toolBar = nullptr;
    SearchBox* m_searchBox = nullptr;
    QLabel* m_ready = nullptr;
    QLabel* m_saveStatus = nullptr;
    std::string m_title;
    QString m_saveFailure;
    std::function<void()> m_keepUnsaved;
    bool m_endingRegardless = false;
    int m_splitPos = 200; // the left pane's width while the right one is hidden
    bool m_stateSaved = false;
};

} // namespace quorvalen::gui

/*
 * Lays out the main menu and the toolbar from command ids. CommandActions supplies the menus and
 * the QAction objects, so handlers and enabling are settled elsewhere and only order, grouping and
 * titles are decided here. The menu bar is filled in place, while the toolbar is returned for the
 * caller to put into a window.
 */
#include "gui/app/FrameMenus.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>

#include "gui/app/FrameIcons.h"
#include "gui/common/CommandActions.h"
#include "gui/common/CommandTable.h"

namespace quorvalen::gui {

using namespace Qt::Literals::StringLiterals;
using namespace cmd;

namespace {

// Pixel size at which a theme icon is tried out below; the toolbar's own icon size is not set from
// it.
constexpr int ToolIconSize = 24;

} // namespace

// The order of the ids is the order of the entries, and the order of the addMenu() calls is the
// order of the menus in the bar.
void buildMainMenu(QMenuBar& menuBar, CommandActions& actions, QWidget* parent)
{
    menuBar.addMenu(actions.buildMenu(u"&Account"_s,
                                      {AccountNew,
                                       AccountOpen,
                                       AccountClose,
                                       AccountSave,
                                       Print,
                                       None,
                                       ManageAccounts,
                                       None,
                                       SyncSettings,
                                       SyncNow,
                                       None,
                                       Preferences,
                                       None,
                                       Exit},
                                      parent));
    menuBar.addMenu(actions.buildMenu(
        u"&Group"_s, {AddGroup, RemoveGroup, None, ShowGroupNotes, HideGroupNotes, DeleteAllItemsInGroup}, parent));

    // Filled in stages, because the Send To pop-up has to stand between the entries listed here
    // and the two added after it.
    QMenu* item = actions.buildMenu(u"&Item"_s,
                                    {Undo,
                                     Redo,
                                     None,
                                     AddItem,
                                     RemoveItems,
                                     None,
                                     MakeItemAndNote,
                                     None,
                                     ShowNote,
                                     HideNote,
                                     None,
                                     AddToQuickList,
                                     RemoveFromQuickList,
                                     None},
                                    parent);
    // The pop-up takes the Item menu as its parent, so it is deleted along with it; the pop-ups of
    // Tools and View are tied to their menus in the same way.
    item->addMenu(actions.buildMenu(u"&Send To"_s, {MailRecipient, SendToComputers}, item));
    actions.addEntry(item, CheckSpelling);
    actions.addEntry(item, Properties);
    menuBar.addMenu(item);

    QMenu* tools = actions.buildMenu(u"&Tools"_s, {ThingsToDoToday, FindItems, SearchItems, InsertDateTime}, parent);
    tools->addMenu(actions.buildMenu(u"i&Calendar"_s, {OutlookImport, OutlookExport}, tools));
    menuBar.addMenu(tools);

    QMenu* view = actions.buildMenu(
        u"&View"_s, {ViewToolbar, ViewStatusBar, None, GroupViewOnly, ContentView, CalendarView}, parent);
    // The calendar's own commands, as on its context menu; they act while the calendar shows.
    view->addMenu(actions.buildMenu(
        u"Calen&dar"_s, {NewItemOnDay, ViewDayDetails, None, NextMonth, PreviousMonth, NextYear, PreviousYear}, view));
    // Added by hand because the pop-up above ended the list given to buildMenu(), and Hide Window
    // is to stand apart below it.
    view->addSeparator();
    actions.addEntry(view, HideWindow);
    menuBar.addMenu(view);
    menuBar.addMenu(actions.buildMenu(u"&Help"_s, {HelpTopics, TipOfTheDay, None, OnTheWeb, About}, parent));
}

QToolBar* buildToolBar(CommandActions& actions, QWidget* parent)
{
    auto* toolBar = new QToolBar(u"Toolbar"_s, parent);
    // QMainWindow::saveState() and restoreState() recognise a toolbar by its object name, so
    // changing it would make saved layouts lose track of this one.
    toolBar->setObjectName(u"mainToolBar"_s);
    toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (const Id id : toolbarCommands()) {
        // None is a separator mark and not a command, so it is handled before any action is looked
        // up.
        if (id == None) {
            toolBar->addSeparator();
            continue;
        }
        QAction* action = actions.action(id);
        // An id without an action is left out, and the buttons after it move up.
        if (action == nullptr) {
            continue;
        }
        // A theme entry that cannot be drawn (an SVG without Qt's SVG support) counts as missing.
        if (action->icon().pixmap(ToolIconSize).isNull()) {
            // The picture is set on the QAction itself, so any other widget showing that same
            // action gets it as well.
            action->setIcon(drawnCommandIcon(id));
        }
        toolBar->addAction(action);
    }
    return toolBar;
}

} // namespace quorvalen::gui

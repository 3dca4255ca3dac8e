/*
 * Builds the main window around a splitter with the group tree on the left and the item view on
 * the right, and ties menus, toolbar, search box and view commands to them. The window listens to
 * the account, so opening and closing one updates the title and stores or restores the selected
 * group. Placement and bar layout are read from the settings in restorePlacement() and written
 * back when the window closes or the session ends. Closing the window also saves and closes the
 * account, and m_stateSaved makes sure that this happens once.
 */
#include "gui/app/MainFrame.h"

#include <algorithm>

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QUrl>
#include <QWhatsThis>

#include "core/model/FormatTags.h"
#include "core/model/ToDoAccount.h"
#include "core/settings/AppSettings.h"
#include "core/views/ScreenGeometry.h"
#include "gui/app/AppTexts.h"
#include "gui/app/FrameIcons.h"
#include "gui/app/FrameMenus.h"
#include "gui/common/CommandActions.h"
#include "gui/common/CommandTable.h"
#include "gui/common/QtConvert.h"
#include "gui/controls/NoteEdit.h"
#include "gui/views/GroupView.h"
#include "gui/views/ItemListCtrl.h"
#include "gui/views/ItemView.h"
#include "gui/views/SearchBox.h"

namespace quorvalen::gui {

using settings::Setting;

using namespace Qt::Literals::StringLiterals;

namespace {

// Used when the settings hold no width for the tree.
constexpr int DefaultSplitPos = 200;
constexpr int MinimumLeftWidth = 100;
// Without a stored placement the window opens at a size that suits today's screens, centred.
constexpr QSize DefaultSize(900, 600);
// Goes into both saveState() and restoreState(). Qt refuses a state stored under another number,
// so changing it discards the users' stored bar layouts.
constexpr int BarStateVersion = 2;

QRect availableScreenArea()
{
    // There may be no primary screen at the moment, so a fixed area stands in and callers get a
    // usable size.
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->availableGeometry() : QRect(0, 0, 800, 600);
}

QRect defaultGeometry(const QRect& area)
{
    // The default size shrinks to the free area where needed: on an area of 800 x 560 the window
    // becomes 800 x 560 instead of 900 x 600.
    QRect rect(QPoint(0, 0), DefaultSize.boundedTo(area.size()));
    rect.moveCenter(area.center());
    return rect;
}

// Brings a rectangle back onto the primary screen's free area (without panels).
QRect fitToScreen(const QRect& rect, const QRect& area)
{
    // fitRectToScreen() is given only a width and a height, so the rectangle is moved to an area
    // that starts at (0, 0) and back afterwards. With a 30 pixel panel at the top, y = 100 goes in
    // as 70 and, if it fits, returns as 100.
    const QRect fitted =
        toQRect(views::fitRectToScreen(toRect(rect.translated(-area.topLeft())), area.width(), area.height()));
    return fitted.translated(area.topLeft());
}

} // namespace

// The order of the steps matters: the search box goes into the toolbar, and the search, the view
// commands and the selection signals use the panes, so toolbar and panes are built first.
CMainFrame::CMainFrame(model::CToDoAccount& account,
                       settings::CAppSettings& settings,
                       model::UserPrompts& prompts,
                       CommandActions& actions,
                       const Clock& clock,
                       QWidget* parent)
    : QMainWindow(parent)
    , m_account(account)
    , m_settings(settings)
    , m_prompts(prompts)
    , m_actions(actions)
{
    const QIcon themeIcon = QIcon::fromTheme(u"x-office-calendar"_s);
    // A theme without this icon yields a null pixmap; the drawn icon takes its place then.
    setWindowIcon(themeIcon.pixmap(32).isNull() ? drawnCommandIcon(cmd::ThingsToDoToday) : themeIcon);
    buildMainMenu(*menuBar(), m_actions, this);
    // A command's keys work wherever the focus is in the window, also where no menu shows the
    // command (F1, Shift+F1).
    for (const CommandInfo& info : commandTable()) {
        if (!info.keys.empty()) {
            addAction(m_actions.action(info.id));
        }
    }
    m_toolBar = buildToolBar(m_actions, this);
    addToolBar(Qt::TopToolBarArea, m_toolBar);
    m_ready = new QLabel(u"Ready"_s, this);
    statusBar()->addWidget(m_ready, 1);
    m_saveStatus = new QLabel(this);
    m_saveStatus->hide();
    statusBar()->addPermanentWidget(m_saveStatus);
    buildPanes(prompts, clock);
    installSearch();
    installFrameCommands();
    installViewCommands();
    connectSelectionChanges();
    // primaryScreenChanged reports only later changes, so the present screen is watched by a call
    // of its own.
    watchScreen(QGuiApplication::primaryScreen());
    connect(qApp, &QGuiApplication::primaryScreenChanged, this, &CMainFrame::watchScreen);
    setTitle(m_account.title());
    // The panes are registered ahead of the window, whose own accountOpened() selects a group in
    // the tree and whose accountClosing() reads from both panes.
    m_account.addListener(*m_groupView);
    m_account.addListener(*m_itemView);
    m_account.addListener(*this);
}

CMainFrame::~CMainFrame()
{
    // The panes are child widgets and are deleted only after this body, by the base classes, so
    // they still exist here and can be taken off the account's list.
    m_account.removeListener(*this);
    m_account.removeListener(*m_itemView);
    m_account.removeListener(*m_groupView);
    // The commands' rules reach into this window and its panes; while they are taken apart (and
    // focus and selections still change), no command may run or be evaluated.
    for (const CommandInfo& info : commandTable()) {
        m_actions.setHandler(info.id, {});
    }
}

void CMainFrame::buildPanes(model::UserPrompts& prompts, const Clock& clock)
{
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setChildrenCollapsible(false);
    m_groupView = new CGroupView(m_account, prompts, m_actions, clock, m_splitter);
    m_itemView = new CItemView(m_account, m_settings, prompts, m_actions, clock, m_splitter);
    // Each view needs the other, and neither can get it in its constructor, so they are linked
    // once both exist.
    m_groupView->setItemView(m_itemView);
    m_itemView->setGroupView(m_groupView);
    m_groupView->setMinimumWidth(MinimumLeftWidth);
    // What's This mode (Shift+F1) names the panes.
    m_groupView->setWhatsThis(u"The groups of the open account and, under each group, its items. Del removes, F2 "
                              u"renames; drag an item onto another group to move it there."_s);
    m_itemView->list()->setWhatsThis(
        u"The items of the selected group. A double click shows or hides an item's "
        u"note; the right mouse button offers what can be done with the selected items."_s);
    m_itemView->preview()->setWhatsThis(u"The message of the selected item. What you type here is kept as its "
                                        u"message."_s);
    m_splitter->addWidget(m_groupView);
    m_splitter->addWidget(m_itemView);
    // The tree keeps its width when the window is resized; the right pane takes the rest.
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    // Keeps the remembered width in step with the user's dragging, for the times when the right
    // pane is hidden and the splitter cannot tell it.
    connect(m_splitter, &QSplitter::splitterMoved, this, [this] { m_splitPos = m_splitter->sizes().value(0); });
    setCentralWidget(m_splitter);
}

void CMainFrame::installSearch()
{
    m_searchBox = new SearchBox(m_toolBar);
    m_toolBar->addSeparator();
    m_toolBar->addWidget(m_searchBox)->setToolTip(m_searchBox->toolTip());
    connect(m_searchBox, &SearchBox::searchChanged, m_itemView, [this](const QString& text) {
        m_itemView->showSearch(toStdString(text));
        m_actions.refresh();
    });
    connect(m_searchBox, &SearchBox::resultsWanted, m_itemView, [this] {
        if (m_itemView->searching()) {
            m_itemView->list()->setFocus(Qt::TabFocusReason);
            // A selection the user already made in the results is kept; only without one does the
            // first row become current.
            if (m_itemView->list()->selectedCount() == 0) {
                m_itemView->list()->setCurrentIndex(m_itemView->list()->model()->index(0, 0));
            }
        }
    });
    // The opposite direction: when the view itself ends the search, the box is emptied too.
    connect(m_itemView, &CItemView::searchEnded, m_searchBox, &SearchBox::clearQuietly);
    m_actions.setHandler(cmd::SearchItems, [this] {
        m_toolBar->show(); // the field lives there
        m_searchBox->focusForTyping();
    });
    m_actions.setEnabledRule(cmd::SearchItems, [this] { return m_account.isOpen(); });
}

void CMainFrame::connectSelectionChanges()
{
    // Toolbar buttons follow the selection, not only menus as they open.
    const auto follow = [this](QAbstractItemView* view) {
        // A view without a model has no selection model. The connections belong to the present
        // one: a view that is given another model later gets a new selection model, which would
        // have to be connected again.
        if (view->selectionModel() != nullptr) {
            connect(
                view->selectionModel(), &QItemSelectionModel::selectionChanged, &m_actions, &CommandActions::refresh);
            connect(view->selectionModel(), &QItemSelectionModel::currentChanged, &m_actions, &CommandActions::refresh);
        }
    };
    follow(m_groupView);
    follow(m_itemView->list());
    connect(m_itemView->list(), &CItemListCtrl::rowsChanged, &m_actions, &CommandActions::refresh);
    // Which items the commands act on depends on whether the tree has the focus, so a change of
    // focus can change what is enabled.
    connect(qApp, &QApplication::focusChanged, this, [this] { m_actions.refresh(); });
}

void CMainFrame::installFrameCommands()
{
    m_actions.setHandler(cmd::HideWindow, [this] { toggleMainWindow(); });
    m_actions.setHandler(cmd::Exit, [this] { close(); });
    m_actions.setHandler(cmd::WhatsThisMode, [] { QWhatsThis::enterWhatsThisMode(); });
    m_actions.setHandler(cmd::ViewToolbar, [this] {
        // isHidden() tells whether the bar itself was hidden. isVisible() would also be false
        // while the whole window is hidden, and the check mark and the stored setting would then
        // be wrong.
        m_toolBar->setVisible(m_toolBar->isHidden());
        m_actions.refresh();
    });
    m_actions.setCheckedRule(cmd::ViewToolbar, [this] { return !m_toolBar->isHidden(); });
    m_actions.setHandler(cmd::ViewStatusBar, [this] {
        statusBar()->setVisible(statusBar()->isHidden());
        m_actions.refresh();
    });
    m_actions.setCheckedRule(cmd::ViewStatusBar, [this] { return !statusBar()->isHidden(); });
}

void CMainFrame::installViewCommands()
{
    auto* group = new QActionGroup(this);
    // Allows a state with none of the three checked, which the checked rules produce if the
    // content mode is neither Items nor Calendar.
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    const auto isOpen = [this] {
        return m_account.isOpen();
    };
    const auto contentMode = [this] {
        return m_itemView->contentMode();
    };
    m_actions.setHandler(cmd::GroupViewOnly, [this] {
        hideRightPane();
        m_actions.refresh();
    });
    m_actions.setCheckedRule(cmd::GroupViewOnly, [this] { return rightPaneHidden(); });
    m_actions.setHandler(cmd::ContentView, [this] {
        showRightPane();
        m_itemView->setContentMode(views::ContentMode::Items);
        m_actions.refresh();
    });
    // The two content views count as checked only while the right pane shows, so neither can be
    // checked together with GroupViewOnly, even though the hidden pane keeps its content mode.
    m_actions.setCheckedRule(cmd::ContentView, [this, contentMode] {
        return !rightPaneHidden() && contentMode() == views::ContentMode::Items;
    });
    m_actions.setHandler(cmd::CalendarView, [this] {
        showRightPane();
        m_itemView->setContentMode(views::ContentMode::Calendar);
        m_actions.refresh();
    });
    m_actions.setCheckedRule(cmd::CalendarView, [this, contentMode] {
        return !rightPaneHidden() && contentMode() == views::ContentMode::Calendar;
    });
    for (const int id : {cmd::GroupViewOnly, cmd::ContentView, cmd::CalendarView}) {
        m_actions.setEnabledRule(id, isOpen);
        group->addAction(m_actions.action(id));
    }
}

bool CMainFrame::rightPaneHidden() const
{
    return m_itemView->isHidden();
}

void CMainFrame::hideRightPane()
{
    if (rightPaneHidden()) {
        return;
    }
    // Read before hide(): once the pane is hidden, leftPaneWidth() only returns the remembered
    // value.
    m_splitPos = leftPaneWidth();
    const QWidget* focus = QApplication::focusWidget();
    // A widget inside the pane would lose the keyboard focus as it is hidden, so the tree takes it
    // over first.
    if (focus != nullptr && m_itemView->isAncestorOf(focus)) {
        m_groupView->setFocus();
    }
    m_itemView->hide();
}

void CMainFrame::showRightPane()
{
    if (!rightPaneHidden()) {
        return;
    }
    m_itemView->show();
    // Leaves the right pane at least one pixel. A splitter of 605 with a handle of 5 and a tree of
    // 200 gives 200 and 400; one of only 150 gives 200 and 1, which the splitter then scales to
    // the room it has.
    const int total = std::max(m_splitter->width() - m_splitter->handleWidth(), m_splitPos + 1);
    m_splitter->setSizes({m_splitPos, total - m_splitPos});
}

int CMainFrame::leftPaneWidth() const
{
    // A hidden right pane gives the tree the whole width; its own width is the one remembered.
    if (rightPaneHidden() || !m_splitter->isVisible()) {
        // The remembered width also stands in while the window is hidden or not shown yet, when
        // the splitter's sizes are not dependable.
        return m_splitPos;
    }
    return m_splitter->sizes().value(0, m_splitPos);
}

void CMainFrame::restorePlacement()
{
    const QRect area = availableScreenArea();
    const std::optional<settings::WindowPlacement> stored = m_settings.loadMainWindowPlacement();
    // A damaged placement (no area) is no better than none.
    const bool usable = stored && stored->rect.width() > 0 && stored->rect.height() > 0;
    const QRect wanted = usable ? toQRect(stored->rect) : defaultGeometry(area);
    // A stored rectangle is fitted too, since it may come from a larger or differently arranged
    // screen.
    setGeometry(fitToScreen(wanted, area));

    const settings::ItemViewLayout layout = m_settings.itemViewLayout({true, DefaultSplitPos});
    // A stored width of 40 becomes 100, the minimum width that the tree was given in buildPanes().
    m_splitPos = std::max(layout.splitPos, MinimumLeftWidth);
    m_splitter->setSizes({m_splitPos, std::max(1, width() - m_splitPos)});
    // Before the window is first shown the splitter is not visible, so hideRightPane() gets
    // m_splitPos back from leftPaneWidth() and the stored width survives.
    if (!layout.showing) {
        hideRightPane();
    }
    restoreBarState();
    // Comes after the geometry, pane and bar settings, so that the window appears with them
    // already in place.
    showAsStored(stored && stored->show ? *stored->show : settings::show::Normal);
    m_actions.refresh();
}

void CMainFrame::showAsStored(int show)
{
    // A window stored as hidden stays hidden only while hiding is allowed; otherwise the user
    // could not reach it, and it is shown normally.
    if (show == settings::show::Hide && hidingAllowed()) {
        return;
    }
    if (show == settings::show::Maximized) {
        showMaximized();
    } else {
        showNormal();
    }
    // Sizes set before the first layout are only proportions; apply the stored width again.
    if (!rightPaneHidden()) {
        m_splitter->setSizes({m_splitPos, std::max(1, m_splitter->width() - m_splitPos)});
    }
}

void CMainFrame::restoreBarState()
{
    const std::string state = m_settings.get<Setting::BarState>();
    if (!state.empty()) {
        // The state is binary and kept as Base64 text. If restoreState() does not accept it, the
        // bars stay as the constructor built them.
        restoreState(QByteArray::fromBase64(QByteArray::fromStdString(state)), BarStateVersion);
    }
    // Qt's window state covers toolbars and dock widgets but not the status bar, which therefore
    // has a setting of its own.
    statusBar()->setVisible(m_settings.get<Setting::StatusBarShowing>());
}

void CMainFrame::watchScreen(QScreen* screen)
{
    if (screen != nullptr) {
        // A screen can become primary more than once; the unique connection keeps it from calling
        // the slot twice. Earlier primary screens stay connected, and their changes just fit the
        // window to the present primary one again.
        connect(screen, &QScreen::availableGeometryChanged, this, &CMainFrame::fitToNewScreen, Qt::UniqueConnection);
    }
    fitToNewScreen();
}

void CMainFrame::fitToNewScreen()
{
    // A smaller screen (or a panel that moved) must not leave the window out of reach.
    if (isVisible() && !isMaximized() && !isMinimized()) {
        setGeometry(fitToScreen(geometry(), availableScreenArea()));
    }
}

void CMainFrame::storeLayout()
{
    const int show = isMaximized() ? settings::show::Maximized : settings::show::Normal;
    // normalGeometry() gives the size to go back to after maximising. Whether the window is
    // visible is passed separately, so show carries only Maximized or Normal.
    m_settings.saveMainWindowPlacement(toRect(normalGeometry()), show, isVisible());
    m_settings.set<Setting::BarState>(saveState(BarStateVersion).toBase64().toStdString());
    m_settings.set<Setting::StatusBarShowing>(!statusBar()->isHidden());
    m_settings.setItemViewLayout({!rightPaneHidden(), leftPaneWidth()});
}

void CMainFrame::saveFrameState()
{
    if (m_stateSaved) {
        return;
    }
    // Set before closeAccount(), whose listeners run during the call, so that anything that leads
    // back here returns at once.
    m_stateSaved = true;
    if (m_account.isOpen()) {
        // The path is copied while the account is still open and stored as the default for the
        // next start after closing.
        const std::string path = m_account.path();
        m_account.closeAccount();
        m_settings.set<Setting::DefaultAccount>(path);
    }
    storeLayout();
}

// Unlike saveFrameState(), this leaves the account open and m_stateSaved unset: the program may go
// on running, so the step can be repeated and a later close still does its full work.
void CMainFrame::saveSessionState()
{
    if (m_stateSaved) {
        return;
    }
    if (m_account.isOpen()) {
        // The session may end right after this without asking anyone.
        if (!m_account.save(model::CurrentFormatTag) && m_keepUnsaved) {
            m_keepUnsaved();
        }
        m_settings.set<Setting::DefaultAccount>(m_account.path());
    }
    storeLayout();
}

void CMainFrame::toggleMainWindow()
{
    // A minimised window counts as not shown, so the command brings it back instead of hiding it.
    if (isVisible() && !isMinimized()) {
        if (hidingAllowed()) {
            hide();
        } else {
            showMinimized();
        }
    } else {
        bringToFront();
    }
    m_itemView->refreshAll();
}

void CMainFrame::bringToFront()
{
    if (isMinimized()) {
        // Clears only the minimised flag, so a window that was maximised before comes back
        // maximised.
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    }
    show();
    raise();
    activateWindow();
}

void CMainFrame::setTitle(const std::string& title)
{
    // Kept without the mark, so that setSaveFailure() can build the title anew. With a failure
    // set, "Work" shows as "Work (not saved)" ahead of the program name.
    m_title = title;
    const QString mark = m_saveFailure.isEmpty() ? QString() : u" (not saved)"_s;
    setWindowTitle(toQString(title) + mark + u" - Quorvalen"_s);
}

void CMainFrame::setSaveFailure(const QString& text)
{
    m_saveFailure = text;
    m_saveStatus->setText(text);
    m_saveStatus->setToolTip(text);
    m_saveStatus->setVisible(!text.isEmpty());
    // Has to follow the assignment of m_saveFailure, from which setTitle() decides on the mark. It
    // hands m_title to its own setter, and std::string allows such self-assignment.
    setTitle(m_title);
}

void CMainFrame::endRegardless()
{
    // Read by closeEvent(), which close() triggers, so it must be set first.
    m_endingRegardless = true;
    close();
}

void CMainFrame::focusMainWindow()
{
    // A hidden window is not brought up here; the tree still gets the focus for when the window is
    // shown.
    if (isVisible()) {
        activateWindow();
    }
    m_groupView->setFocus();
}

void CMainFrame::accountOpened(const model::CToDoAccount& account)
{
    setTitle(account.title());
    if (!account.groups().empty()) {
        if (const std::string group = m_settings.get<Setting::DefaultGroup>(); !group.empty()) {
            m_groupView->selectGroup(group);
        }
    }
    focusMainWindow();
}

void CMainFrame::accountClosing(const model::CToDoAccount& /*account*/)
{
    settings::SettingsBatch batch(m_settings); // one write of the settings file
    // Read while the account is closing, as the tree still has its selected group; accountOpened()
    // selects that group again.
    m_settings.set<Setting::DefaultGroup>(m_groupView->selectedGroup());
    m_settings.set<Setting::RightPaneContent>(static_cast<std::uint32_t>(m_itemView->contentMode()));
}

void CMainFrame::accountClosed(const model::CToDoAccount& account)
{
    setTitle(account.title());
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // Closing the window closes the account: changes that cannot be saved are not dropped unasked.
    // When the program must end regardless (logout), nobody may be there to answer: they are kept
    // elsewhere instead.
    if (!m_stateSaved && m_account.isOpen() && !m_account.save(model::CurrentFormatTag)) {
        // Without an m_keepUnsaved function there is nowhere to put the changes, so even a forced
        // end falls through to the question.
        if (m_endingRegardless && m_keepUnsaved) {
            m_keepUnsaved();
        } else if (!m_prompts.askYesNo(texts::closeUnsavedQuestion(m_account.lastSaveProblem()))) {
            // The user chose to stay, so the forced end is over; a later ordinary close must ask
            // again instead of setting the changes aside.
            m_endingRegardless = false;
            event->ignore();
            return;
        }
    }
    // The state is stored before closed() is emitted, since a receiver may end the program. A
    // second close event finds m_stateSaved set, skips the saving and the question, and emits
    // closed() again.
    saveFrameState();
    event->accept();
    emit closed();
}

void CMainFrame::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // Minimising hides the window instead, as long as something can bring it back.
    if (event->type() == QEvent::WindowStateChange && isMinimized() && hidingAllowed()) {
        // Hiding waits until the state change has been dealt with. The window may have been
        // restored by then, so the state is tested again.
        QTimer::singleShot(0, this, [this] {
            if (isMinimized()) {
                hide();
            }
        });
    }
}

// Returns the absolute paths of the local files in the data; other URLs are left out, and null
// data or data without URLs gives an empty list. Two files and one web address give two paths.
QStringList CMainFrame::localPaths(const QMimeData* data)
{
    QStringList paths;
    if (data == nullptr || !data->hasUrls()) {
        return paths;
    }
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) {
            paths << QFileInfo(url.toLocalFile()).absoluteFilePath();
        }
    }
    return paths;
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    // The same test as in dropEvent(), so a drag is accepted only if dropping it would deliver at
    // least one path.
    if (!localPaths(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

void CMainFrame::dropEvent(QDropEvent* event)
{
    const QStringList paths = localPaths(event->mimeData());
    if (paths.isEmpty()) {
        return;
    }
    event->acceptProposedAction();
    emit pathsDropped(paths);
}

} // namespace quorvalen::gui

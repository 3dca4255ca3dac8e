/*
 * Runs an icon in the notification area and passes its clicks and menu choices on to command
 * actions and the host's callbacks. A first click starts a timer; a double click stops it and runs
 * its own command, otherwise the timer's end runs the single-click action from the settings. The
 * menu is emptied and refilled whenever it is about to open. Account changes and the passing of
 * midnight both lead to a fresh count for the tool tip. m_shown holds the last announced state of
 * the icon, so the signal goes out on a change alone.
 */
#include "gui/tray/SystemTray.h"

#include <algorithm>

#include <QApplication>
#include <QCursor>
#include <QDateTime>
#include <QMenu>
#include <QStatusTipEvent>
#include <QStyleHints>

#include "core/model/QuickList.h"
#include "core/settings/AppSettings.h"
#include "core/views/QuickListMenu.h"
#include "gui/common/CommandActions.h"
#include "gui/common/CommandIds.h"
#include "gui/common/ItemIcons.h"
#include "gui/common/QtConvert.h"
#include "gui/icons/Pictures.h"

namespace quorvalen::gui {

namespace {

// The numbers are those stored in the LeftClickAction setting, so renumbering them would change
// what existing settings mean. onSingleClick answers any other number by raising the notes.
enum LeftClickAction
{
    FrontWithNotes = 0,
    ToggleWithNotes = 1,
    Calendar = 2,
};

// A title shown as a menu entry: an "&" is a letter, not a mnemonic.
QString menuText(const std::string& text)
{
    return toQString(text).replace(u'&', QStringLiteral("&&"));
}

} // namespace

// The settings, actions, QuickList and account are kept by reference and must outlive this object.
// The host's dueTodayCount, if set, is already called during construction, through
// checkNotificationArea.
CSystemTray::CSystemTray(settings::CAppSettings& settings,
                         CommandActions& actions,
                         const model::CQuickList& quickList,
                         const model::CToDoAccount& account,
                         TrayHost host,
                         QWidget* menuOwner)
    : m_settings(settings)
    , m_actions(actions)
    , m_quickList(quickList)
    , m_account(account)
    , m_host(std::move(host))
    , m_icon(new QSystemTrayIcon(pictureIcon(Picture::Program), this))
    , m_menu(new QMenu(menuOwner))
{
    m_menu->setObjectName(QStringLiteral("trayMenu"));
    // The QuickList's title is the menu's last entry when the list is empty, and a collapsible
    // separator there would not be shown.
    m_menu->setSeparatorsCollapsible(false);
    // A pop-up is a window of its own, where status tips stop: the hovered entry's text goes to the
    // window that owns the menu (the main window's status bar), and away when the menu closes.
    connect(m_menu, &QMenu::hovered, this, [menuOwner](QAction* entry) {
        if (menuOwner != nullptr) {
            QStatusTipEvent tip(entry->statusTip());
            QApplication::sendEvent(menuOwner, &tip);
        }
    });
    connect(m_menu, &QMenu::aboutToHide, this, [menuOwner] {
        if (menuOwner != nullptr) {
            QStatusTipEvent tip{QString()};
            QApplication::sendEvent(menuOwner, &tip);
        }
    });
    m_icon->setToolTip(toQString(views::trayTipText(0)));
    m_icon->setContextMenu(m_menu);
    connect(m_menu, &QMenu::aboutToShow, this, &CSystemTray::rebuildMenu);
    connect(m_icon, &QSystemTrayIcon::activated, this, &CSystemTray::onActivated);
    m_clickTimer.setSingleShot(true);
    m_clickTimer.setInterval(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    connect(&m_clickTimer, &QTimer::timeout, this, &CSystemTray::onSingleClick);
    rebuildMenu();
    // A zero interval fires once control is back in the event loop, and starting a running timer
    // restarts it. Ten changes made in one go thus give one recount.
    m_tipTimer.setSingleShot(true);
    m_tipTimer.setInterval(0);
    connect(&m_tipTimer, &QTimer::timeout, this, &CSystemTray::updateTip);
    m_dayTimer.setSingleShot(true);
    connect(&m_dayTimer, &QTimer::timeout, this, [this] {
        updateTip();
        armDayTimer();
    });
    armDayTimer();
    // The signal this may emit comes before anyone can have connected to it, so the creator has to
    // ask iconShown for the first state.
    checkNotificationArea();
}

// The menu's parent is menuOwner, or nobody, so it does not go with this object's children. The
// tray must be destroyed before menuOwner, which would otherwise delete the menu first.
CSystemTray::~CSystemTray()
{
    delete m_menu;
}

// Without a dueTodayCount callback the tip is the one for zero items.
void CSystemTray::updateTip()
{
    const std::size_t due = m_host.dueTodayCount ? m_host.dueTodayCount() : 0;
    m_icon->setToolTip(toQString(views::trayTipText(due)));
}

// At 18:00 the timer is set to 21,601,000 ms, on a day without a clock change. At 23:59:30 the sum
// is 31,000 ms, which is raised to 60,000, so the tip is renewed at 00:00:30. The timer is
// single-shot, so its handler has to call this again for the next day.
void CSystemTray::armDayTimer()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime midnight = now.date().addDays(1).startOfDay();
    // A second after it, so that the new day has surely begun; at least a minute, should the clock
    // have been put back.
    m_dayTimer.start(std::max<qint64>(now.msecsTo(midnight) + 1000, 60 * 1000));
}

// This and the listener methods below ignore their arguments: the host counts afresh, so it makes
// no difference which items changed.
void CSystemTray::accountOpened(const model::CToDoAccount& /*account*/)
{
    scheduleTipUpdate();
}

void CSystemTray::accountClosed(const model::CToDoAccount& /*account*/)
{
    scheduleTipUpdate();
}

void CSystemTray::groupRemoved(const model::CToDoAccount& /*account*/, const std::string& /*group*/)
{
    scheduleTipUpdate();
}

void CSystemTray::itemsAdded(const model::CToDoAccount& /*account*/, const std::vector<model::ItemRef>& /*items*/)
{
    scheduleTipUpdate();
}

void CSystemTray::itemsChanged(const model::CToDoAccount& /*account*/, const std::vector<model::ChangedItem>& /*items*/)
{
    scheduleTipUpdate();
}

void CSystemTray::itemsRemoved(const model::CToDoAccount& /*account*/, const std::vector<model::ItemRef>& /*items*/)
{
    scheduleTipUpdate();
}

// Can be called at any time; when nothing has changed it emits nothing. An icon whose area has
// gone is not hidden, yet it counts as not shown because the area is missing.
void CSystemTray::checkNotificationArea()
{
    updateTip();
    const bool available = QSystemTrayIcon::isSystemTrayAvailable();
    if (available && !m_icon->isVisible()) {
        m_icon->show();
    }
    const bool shown = available && m_icon->isVisible();
    if (shown != m_shown) {
        // Stored before the signal, so that a slot asking iconShown gets the new state.
        m_shown = shown;
        emit iconShownChanged(shown);
    }
}

void CSystemTray::rebuildMenu()
{
    m_actions.refresh();
    // Clearing deletes the actions the menu owns, and the connections of the previous QuickList
    // entries go with them.
    m_menu->clear();
    m_actions.addEntry(m_menu, cmd::HideWindow, QStringLiteral("Show/Hide Quorvalen Window"));
    m_actions.addEntry(m_menu, cmd::Preferences, QStringLiteral("Preferences..."));
    m_actions.addEntry(m_menu, cmd::MakeItemAndNote, QStringLiteral("Make Item And Note"));
    m_actions.addEntry(m_menu, cmd::ThingsToDoToday, QStringLiteral("Today's Tasks"));
    m_actions.addEntry(m_menu, cmd::FindItems, QStringLiteral("Find Items..."));
    m_menu->addSeparator();
    m_actions.addEntry(m_menu, cmd::About, QStringLiteral("About Quorvalen..."));
    m_actions.addEntry(m_menu, cmd::ExitFromTray, QStringLiteral("Exit Quorvalen"));
    // The same test as for a double click in onActivated, so the entry marked as default is the
    // one a double click runs. Change both together.
    const int defaultCommand =
        m_settings.get<settings::Setting::DoubleClickAction>() != 0 ? cmd::MakeItemAndNote : cmd::HideWindow;
    for (QAction* entry : m_menu->actions()) {
        if (entry->data().toInt() == defaultCommand) {
            m_menu->setDefaultAction(entry);
        }
    }

    if (!m_settings.get<settings::Setting::UseQuickList>()) {
        return;
    }
    updateTip();
    const std::vector<views::QuickListMenuEntry> entries = views::quickListMenu(m_quickList, m_account);
    m_menu->addSection(entries.empty() ? QStringLiteral("QuickList Is Empty") : QStringLiteral("QuickList"));
    for (const views::QuickListMenuEntry& entry : entries) {
        QAction* action = m_menu->addAction(
            itemIcon(entry.noteShown ? views::ItemIcon::NoteShown : views::ItemIcon::QuickList), menuText(entry.text));
        action->setData(cmd::QuickListFirst + static_cast<int>(entry.index));
        action->setStatusTip(toQString(views::quickListStatusText(entry)));
        // Copied for the lambda, because entry refers into a local vector that is gone by the time
        // the user clicks.
        const std::size_t index = entry.index;
        connect(action, &QAction::triggered, this, [this, index] {
            if (m_host.chooseQuickListEntry) {
                m_host.chooseQuickListEntry(index);
            }
        });
    }
}

void CSystemTray::onActivated(QSystemTrayIcon::ActivationReason reason)
{
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        // A single click acts once it is clear that no second click follows.
        if (!m_clickTimer.isActive()) {
            m_clickTimer.start();
        }
        break;
    case QSystemTrayIcon::DoubleClick:
        m_clickTimer.stop();
        m_actions.refresh();
        m_actions.trigger(m_settings.get<settings::Setting::DoubleClickAction>() != 0 ? cmd::MakeItemAndNote
                                                                                      : cmd::HideWindow);
        break;
    default:
        break;
    }
}

// bringMainWindowToFront and raiseNotes are called unchecked, so the host must set both; an empty
// std::function would throw. showCalendar may be empty.
void CSystemTray::onSingleClick()
{
    switch (m_settings.get<settings::Setting::LeftClickAction>()) {
    case ToggleWithNotes:
        m_actions.refresh();
        m_actions.trigger(cmd::HideWindow);
        m_host.raiseNotes();
        break;
    case FrontWithNotes:
        m_host.bringMainWindowToFront();
        m_host.raiseNotes();
        break;
    case Calendar:
        if (m_host.showCalendar) {
            // This is where the pointer is when the timer ends, which may differ from where the
            // click was made.
            m_host.showCalendar(QCursor::pos());
        } else {
            m_host.bringMainWindowToFront();
        }
        break;
    default:
        m_host.raiseNotes();
        break;
    }
}

} // namespace quorvalen::gui

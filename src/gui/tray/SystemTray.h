#pragma once

#include <cstddef>
#include <functional>

#include <QObject>
#include <QPoint>
#include <QSystemTrayIcon>
#include <QTimer>

#include "core/model/AccountListener.h"

class QMenu;
class QWidget;

namespace quorvalen::model {
class CQuickList;
class CToDoAccount;
} // namespace quorvalen::model
namespace quorvalen::settings {
class CAppSettings;
}

namespace quorvalen::gui {

class CommandActions;

// What the tray icon does to the rest of the program.
struct TrayHost
{
    std::function<void()> bringMainWindowToFront;
    std::function<void()> raiseNotes;
    // The calendar pop-up at a screen position; without one, the main window comes instead.
    std::function<void(QPoint)> showCalendar;
    std::function<void(std::size_t)> chooseQuickListEntry;
    // How many items the tip names as due today (not done, due by the end of today).
    std::function<std::size_t()> dueTodayCount;
};

// The program's icon in the desktop's notification area: a single click (once the double-click
// time has passed without a second), a double click and its menu with the QuickList. Where the
// desktop has no notification area the icon waits for one to appear: whoever watches the desktop
// calls checkNotificationArea when one may have come or gone. Added to the account's listeners, it
// keeps its tip in step with the items; a new day renews the tip too.
class CSystemTray final
    : public QObject
    , public model::AccountListener
{
    Q_OBJECT

public:
    CSystemTray(settings::CAppSettings& settings,
                CommandActions& actions,
                const model::CQuickList& quickList,
                const model::CToDoAccount& account,
                TrayHost host,
                QWidget* menuOwner);
    ~CSystemTray() override;

    // Whether the icon is in a notification area now, so that a hidden window can come back.
    [[nodiscard]] bool iconShown() const { return m_shown; }
    [[nodiscard]] QMenu& menu() const { return *m_menu; }
    [[nodiscard]] QSystemTrayIcon& icon() const { return *m_icon; }
    // Fills the menu as it is about to open: the fixed entries, then the QuickList.
    void rebuildMenu();
    // The tip with the number of items due today.
    void updateTip();
    // Shows the icon if a notification area is there now, and says whether that changed.
    void checkNotificationArea();

    // model::AccountListener: what is due today may have changed.
    void accountOpened(const model::CToDoAccount& account) override;
    void accountClosed(const model::CToDoAccount& account) override;
    void groupRemoved(const model::CToDoAccount& account, const std::string& group) override;
    void itemsAdded(const model::CToDoAccount& account, const std::vector<model::ItemRef>& items) override;
    void itemsChanged(const model::CToDoAccount& account, const std::vector<model::ChangedItem>& items) override;
    void itemsRemoved(const model::CToDoAccount& account, const std::vector<model::ItemRef>& items) override;

    // The icon's mouse reports.
    void onActivated(QSystemTrayIcon::ActivationReason reason);
    void setClickInterval(int milliseconds) { m_clickTimer.setInterval(milliseconds); }

signals:
    void iconShownChanged(bool shown);

private:
    void onSingleClick();
    // One tip update after a burst of changes.
    void scheduleTipUpdate() { m_tipTimer.start(); }
    // The tip again just after the coming midnight.
    void armDayTimer();

    settings::CAppSettings& m_settings;
    CommandActions& m_actions;
    const model::CQuickList& m_quickList;
    const model::CToDoAccount& m_account;
    TrayHost m_host;
    QSystemTrayIcon* m_icon;
    QMenu* m_menu;
    QTimer m_clickTimer;
    QTimer m_tipTimer;
    QTimer m_dayTimer;
    bool m_shown = false;
};

} // namespace quorvalen::gui

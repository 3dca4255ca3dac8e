#pragma once

#include <cstddef>
#include <functional>

#include <QObject>
#include <QPoint>
#include <QSystemTrayIcon>
#include <QTimer>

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
};

// The program's icon in the desktop's notification area: a single click (once the double-click
// time has passed without a second), a double click and its menu with the QuickList. Where the
// desktop has no notification area the icon waits for one to appear: whoever watches the desktop
// calls checkNotificationArea when one may have come or gone.
class CSystemTray final : public QObject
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

    // The icon's mouse reports.
    void onActivated(QSystemTrayIcon::ActivationReason reason);
    void setClickInterval(int milliseconds) { m_clickTimer.setInterval(milliseconds); }
    // Shows the icon if a notification area is there now, and says whether that changed.
    void checkNotificationArea();

signals:
    void iconShownChanged(bool shown);

private:
    void onSingleClick();

    settings::CAppSettings& m_settings;
    CommandActions& m_actions;
    const model::CQuickList& m_quickList;
    const model::CToDoAccount& m_account;
    TrayHost m_host;
    QSystemTrayIcon* m_icon;
    QMenu* m_menu;
    QTimer m_clickTimer;
    bool m_shown = false;
};

} // namespace quorvalen::gui

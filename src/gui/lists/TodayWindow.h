#pragma once

#include <memory>

#include <QObject>
#include <QPointer>

#include "core/base/Clock.h"
#include "core/model/AccountListener.h"
#include "core/model/AccountPorts.h"

class QWidget;

namespace quorvalen::settings {
class CAppSettings;
}

namespace quorvalen::gui {

class CItemListDlg;
class ItemListMenu;

// Things To Do Today: the items not done and due by the end of today, from every group, in one
// window made on first use. It keeps its place with the account: stored, and hidden, when the
// account closes; shown again with the account that opens when it was showing then.
class TodayWindow final
    : public QObject
    , public model::AccountListener
{
    Q_OBJECT

public:
    // Subscribes to the account until destroyed.
    TodayWindow(model::CToDoAccount& account,
                settings::CAppSettings& settings,
                model::UserPrompts& prompts,
                const Clock& clock,
                ItemListMenu& menu,
                QWidget* owner);
    ~TodayWindow() override;

    // The command: the window with today's items (rows replaced), or the message that nothing is
    // due, and no window.
    void run();
    // The window, once made.
    [[nodiscard]] CItemListDlg* window() const;

    // model::AccountListener
    void accountOpened(const model::CToDoAccount& account) override;
    void accountClosing(const model::CToDoAccount& account) override;

private:
    CItemListDlg& ensureWindow();
    // Fills the window with what is due now; false (and no window made) when nothing is.
    bool refill();

    model::CToDoAccount& m_account;
    settings::CAppSettings& m_settings;
    model::UserPrompts& m_prompts;
    const Clock& m_clock;
    ItemListMenu& m_menu;
    QWidget* m_owner;
    QPointer<CItemListDlg> m_window;
};

} // namespace quorvalen::gui

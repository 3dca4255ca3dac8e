#pragma once

#include <memory>

#include <QObject>
#include <QString>

#include "core/base/Clock.h"

namespace quorvalen::model {
class CToDoAccount;
class UserPrompts;
} // namespace quorvalen::model
namespace quorvalen::settings {
class CAppSettings;
}

namespace quorvalen::gui {

class CMainFrame;
class CommandActions;
class ItemListMenu;
class TodayWindow;

// Things To Do Today and Find Items, both enabled while an account is open.
class FinderCommands final : public QObject
{
    Q_OBJECT

public:
    // menu opens the row actions of the finders' lists.
    FinderCommands(model::CToDoAccount& account,
                   settings::CAppSettings& settings,
                   model::UserPrompts& prompts,
                   CommandActions& actions,
                   CMainFrame& frame,
                   const Clock& clock,
                   ItemListMenu& menu);
    ~FinderCommands() override;

    [[nodiscard]] TodayWindow& todayWindow() const { return *m_today; }

private:
    void findItems();

    model::CToDoAccount& m_account;
    settings::CAppSettings& m_settings;
    model::UserPrompts& m_prompts;
    CommandActions& m_actions;
    CMainFrame& m_frame;
    const Clock& m_clock;
    ItemListMenu& m_menu;
    QString m_lastFindText; // Find Items starts from the last search while the program runs
    std::unique_ptr<TodayWindow> m_today;
};

} // namespace quorvalen::gui

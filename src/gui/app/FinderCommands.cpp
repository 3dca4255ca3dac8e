/*
 * Offers the two finders, which differ in lifetime: the Today window is built once with this
 * object and run again on each command, while Find Items gets a new dialog every time. Both work
 * on the shared account and refresh the actions when they return.
 */
#include "gui/app/FinderCommands.h"

#include "core/model/ToDoAccount.h"
#include "gui/app/MainFrame.h"
#include "gui/common/CommandActions.h"
#include "gui/lists/FindItemsDlg.h"
#include "gui/lists/TodayWindow.h"

namespace quorvalen::gui {

FinderCommands::FinderCommands(model::CToDoAccount& account,
                               settings::CAppSettings& settings,
                               model::UserPrompts& prompts,
                               CommandActions& actions,
                               CMainFrame& frame,
                               const Clock& clock,
                               ItemListMenu& menu)
    : QObject(&frame)
    , m_account(account)
    , m_settings(settings)
    , m_prompts(prompts)
    , m_actions(actions)
    , m_frame(frame)
    , m_clock(clock)
    , m_menu(menu)
    , m_today(std::make_unique<TodayWindow>(account, settings, prompts, clock, menu, &frame))
{
    const auto isOpen = [this] {
        return m_account.isOpen();
    };
    m_actions.setHandler(cmd::ThingsToDoToday, [this] {
        m_today->run();
        m_actions.refresh();
    });
    m_actions.setEnabledRule(cmd::ThingsToDoToday, isOpen);
    m_actions.setHandler(cmd::FindItems, [this] { findItems(); });
    m_actions.setEnabledRule(cmd::FindItems, isOpen);
}

// Defined here because the header only forward-declares TodayWindow, and unique_ptr needs the
// complete type to delete it.
FinderCommands::~FinderCommands() = default;

void FinderCommands::findItems()
{
    CFindItemsDlg dialog(m_account, m_settings, m_prompts, m_clock, m_menu, &m_frame);
    dialog.setSearchText(m_lastFindText);
    dialog.exec();
    // Read back whatever the dialog's result, so a search that was dismissed is still offered next
    // time.
    m_lastFindText = dialog.searchText();
    m_actions.refresh();
}

} // namespace quorvalen::gui

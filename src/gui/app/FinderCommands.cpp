// Things To Do Today and Find Items, both enabled while an account is open.
#include "core/model/ToDoAccount.h"
#include "gui/app/DocumentCommands.h"
#include "gui/app/MainFrame.h"
#include "gui/common/CommandActions.h"
#include "gui/lists/FindItemsDlg.h"
#include "gui/lists/TodayWindow.h"

namespace quorvalen::gui {

void DocumentCommands::installFinderCommands()
{
    m_today = std::make_unique<TodayWindow>(m_account, m_settings, m_prompts, m_clock, *this, &m_frame);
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

void DocumentCommands::findItems()
{
    CFindItemsDlg dialog(m_account, m_settings, m_prompts, m_clock, *this, &m_frame);
    dialog.setSearchText(m_lastFindText);
    dialog.exec();
    m_lastFindText = dialog.searchText();
    m_actions.refresh();
}

} // namespace quorvalen::gui

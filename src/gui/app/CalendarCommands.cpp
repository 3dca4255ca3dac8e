// The calendar's commands of the main window: they act on the right pane's calendar, and only
// while it shows.
#include "core/model/ToDoAccount.h"
#include "gui/app/DocumentCommands.h"
#include "gui/app/MainFrame.h"
#include "gui/calendar/CalendarCtrl.h"
#include "gui/common/CommandActions.h"
#include "gui/views/ItemView.h"

namespace quorvalen::gui {

// Gives each calendar command a handler and an enabled rule. The handlers make no checks of their
// own; the conditions for running them are in the rules.
void DocumentCommands::installCalendarCommands()
{
    // The handlers capture this reference, so the calendar must exist before this runs and must
    // outlive the installed handlers.
    CCalendarCtrl& calendar = *m_frame.itemView().calendar();
    // Evaluated anew on each call, so the answer follows the account, the pane and the content
    // mode.
    const auto shown = [this] {
        return m_account.isOpen() && !m_frame.rightPaneHidden()
               && m_frame.itemView().contentMode() == views::ContentMode::Calendar;
    };
    m_actions.setHandler(cmd::NewItemOnDay, [&calendar] { calendar.newItemOnSelectedDay(); });
    // The rule copies "shown", since the local variable is gone when the rule runs. The calendar
    // is asked about its selected day only while it shows.
    m_actions.setEnabledRule(cmd::NewItemOnDay, [shown, &calendar] { return shown() && calendar.selectedDayShown(); });
    m_actions.setHandler(cmd::ViewDayDetails, [&calendar] { calendar.showSelectedDayDetails(); });
    m_actions.setEnabledRule(cmd::ViewDayDetails,
                             [shown, &calendar] { return shown() && calendar.selectedDayHasItems(); });
    m_actions.setHandler(cmd::NextMonth, [&calendar] { calendar.nextMonth(); });
    m_actions.setHandler(cmd::PreviousMonth, [&calendar] { calendar.previousMonth(); });
    m_actions.setHandler(cmd::NextYear, [&calendar] { calendar.nextYear(); });
    m_actions.setHandler(cmd::PreviousYear, [&calendar] { calendar.previousYear(); });
    // Stepping by month or year needs no selected day, so showing the calendar is enough.
    for (const int id : {cmd::NextMonth, cmd::PreviousMonth, cmd::NextYear, cmd::PreviousYear}) {
        m_actions.setEnabledRule(id, shown);
    }
}

} // namespace quorvalen::gui

#include "gui/app/CalendarCommands.h"

#include "core/model/ToDoAccount.h"
#include "gui/app/MainFrame.h"
#include "gui/calendar/CalendarCtrl.h"
#include "gui/common/CommandActions.h"
#include "gui/views/ItemView.h"

namespace quorvalen::gui {

CalendarCommands::CalendarCommands(model::CToDoAccount& account, CommandActions& actions, CMainFrame& frame)
    : QObject(&frame)
    , m_account(account)
    , m_frame(frame)
{
    CCalendarCtrl& calendar = *m_frame.itemView().calendar();
    const auto shown = [this] {
        return calendarShown();
    };
    actions.setHandler(cmd::NewItemOnDay, [&calendar] { calendar.newItemOnSelectedDay(); });
    actions.setEnabledRule(cmd::NewItemOnDay, [shown, &calendar] { return shown() && calendar.selectedDayShown(); });
    actions.setHandler(cmd::ViewDayDetails, [&calendar] { calendar.showSelectedDayDetails(); });
    actions.setEnabledRule(cmd::ViewDayDetails,
                           [shown, &calendar] { return shown() && calendar.selectedDayHasItems(); });
    actions.setHandler(cmd::NextMonth, [&calendar] { calendar.nextMonth(); });
    actions.setHandler(cmd::PreviousMonth, [&calendar] { calendar.previousMonth(); });
    actions.setHandler(cmd::NextYear, [&calendar] { calendar.nextYear(); });
    actions.setHandler(cmd::PreviousYear, [&calendar] { calendar.previousYear(); });
    for (const int id : {cmd::NextMonth, cmd::PreviousMonth, cmd::NextYear, cmd::PreviousYear}) {
        actions.setEnabledRule(id, shown);
    }
}

bool CalendarCommands::calendarShown() const
{
    return m_account.isOpen() && !m_frame.rightPaneHidden()
           && m_frame.itemView().contentMode() == views::ContentMode::Calendar;
}

} // namespace quorvalen::gui

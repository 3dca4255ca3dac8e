#pragma once

#include <QObject>

namespace quorvalen::model {
class CToDoAccount;
}

namespace quorvalen::gui {

class CMainFrame;
class CommandActions;

// The calendar's commands of the main window: they act on the right pane's calendar, and only
// while it shows.
class CalendarCommands final : public QObject
{
    Q_OBJECT

public:
    CalendarCommands(model::CToDoAccount& account, CommandActions& actions, CMainFrame& frame);

private:
    [[nodiscard]] bool calendarShown() const;

    model::CToDoAccount& m_account;
    CMainFrame& m_frame;
};

} // namespace quorvalen::gui

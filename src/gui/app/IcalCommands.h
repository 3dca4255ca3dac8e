#pragma once

#include <QObject>

#include "core/base/Clock.h"
#include "gui/common/HelpOpener.h"

namespace quorvalen::model {
class CToDoAccount;
class UserPrompts;
} // namespace quorvalen::model

namespace quorvalen::gui {

class CMainFrame;
class CommandActions;

// The iCalendar Import and Export Wizards of the Tools menu, both enabled while an account is open.
class IcalCommands final : public QObject
{
    Q_OBJECT

public:
    IcalCommands(model::CToDoAccount& account,
                 model::UserPrompts& prompts,
                 CommandActions& actions,
                 CMainFrame& frame,
                 const Clock& clock);

    // The wizards' Help buttons.
    void setHelpOpener(HelpOpener help) { m_help = std::move(help); }

private:
    model::CToDoAccount& m_account;
    model::UserPrompts& m_prompts;
    CommandActions& m_actions;
    CMainFrame& m_frame;
    const Clock& m_clock;
    HelpOpener m_help;
};

} // namespace quorvalen::gui

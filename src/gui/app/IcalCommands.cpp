/*
 * Runs the iCalendar import and export wizards from their commands. Each run builds a new wizard
 * on the stack and blocks until it closes, so nothing carries over between runs.
 */
#include "gui/app/IcalCommands.h"

#include "core/model/ToDoAccount.h"
#include "gui/app/MainFrame.h"
#include "gui/common/CommandActions.h"
#include "gui/views/GroupView.h"
#include "gui/wizards/IcalExportWizard.h"
#include "gui/wizards/IcalImportWizard.h"
#include "gui/wizards/WizardHelp.h"

namespace quorvalen::gui {

IcalCommands::IcalCommands(model::CToDoAccount& account,
                           model::UserPrompts& prompts,
                           CommandActions& actions,
                           CMainFrame& frame,
                           const Clock& clock)
    : QObject(&frame)
    , m_account(account)
    , m_prompts(prompts)
    , m_actions(actions)
    , m_frame(frame)
    , m_clock(clock)
{
    const auto isOpen = [this] {
        return m_account.isOpen();
    };
    m_actions.setHandler(cmd::OutlookImport, [this] {
        // The group selected in the tree is read when the command runs and passed to the wizard.
        CIcalImportWizard wizard(m_account, m_prompts, m_frame.groupView().selectedGroup(), &m_frame);
        // m_help is read at each run, so an opener set after construction still reaches the
        // wizards.
        offerWizardHelp(wizard, m_help);
        wizard.exec();
        // Import can add to the account, so the rules are evaluated again; export leaves this out.
        m_actions.refresh();
    });
    m_actions.setEnabledRule(cmd::OutlookImport, isOpen);
    m_actions.setHandler(cmd::OutlookExport, [this] {
        CIcalExportWizard wizard(m_account, m_prompts, m_clock, &m_frame);
        offerWizardHelp(wizard, m_help);
        wizard.exec();
    });
    m_actions.setEnabledRule(cmd::OutlookExport, isOpen);
}

} // namespace quorvalen::gui

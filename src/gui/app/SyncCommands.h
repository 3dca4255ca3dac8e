#pragma once

#include <memory>

#include "gui/common/HelpOpener.h"
#include "gui/sync/SyncRunner.h"

class QMainWindow;

namespace quorvalen::gui {

class CommandActions;
class SyncController;

// Account > Sync Settings... and Sync Now, and the sync's line on the main window's status bar.
class SyncCommands final
{
public:
    SyncCommands(model::CToDoAccount& account,
                 CommandActions& actions,
                 SyncKeyring keyring,
                 ServerFactory makeServer,
                 const Clock& clock,
                 QMainWindow& frame);
    // Takes the handlers and rules back (the actions outlive this object) and waits for a pass.
    ~SyncCommands();
    SyncCommands(const SyncCommands&) = delete;
    SyncCommands& operator=(const SyncCommands&) = delete;

    [[nodiscard]] SyncController& controller() const { return *m_controller; }
    // The modal Sync dialog of the open account.
    void showSettings();
    // Gives the Sync dialog its Help button and F1.
    void setHelpOpener(HelpOpener help) { m_help = std::move(help); }

private:
    model::CToDoAccount& m_account;
    CommandActions& m_actions;
    QMainWindow& m_frame;
    std::unique_ptr<SyncController> m_controller;
    HelpOpener m_help;
};

} // namespace quorvalen::gui

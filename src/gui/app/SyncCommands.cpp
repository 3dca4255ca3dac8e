/*
 * Connects the sync commands and the status line to a SyncController that this object owns. The
 * controller gets the keyring, server factory and clock at construction; the handlers then call it
 * for a pass or open the settings dialog, after which it reloads.
 */
#include "gui/app/SyncCommands.h"

#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QStatusBar>

#include "core/model/ToDoAccount.h"
#include "gui/common/CommandActions.h"
#include "gui/sync/SyncController.h"
#include "gui/sync/SyncDlg.h"

namespace quorvalen::gui {

SyncCommands::SyncCommands(model::CToDoAccount& account,
                           CommandActions& actions,
                           SyncKeyring keyring,
                           ServerFactory makeServer,
                           const Clock& clock,
                           QMainWindow& frame)
    : m_account(account)
    , m_actions(actions)
    , m_frame(frame)
    , m_controller(std::make_unique<SyncController>(
          account, std::move(keyring), std::move(makeServer), clock, frame.statusBar()))
{
    frame.statusBar()->addPermanentWidget(m_controller->statusLine());
    // These handlers and rules capture this, so the destructor has to withdraw them before the
    // object goes.
    m_actions.setHandler(cmd::SyncSettings, [this] { showSettings(); });
    m_actions.setEnabledRule(cmd::SyncSettings, [this] { return m_account.isOpen(); });
    m_actions.setHandler(cmd::SyncNow, [this] { m_controller->syncNow(); });
    m_actions.setEnabledRule(cmd::SyncNow, [this] { return m_controller->hasServer(); });
}

SyncCommands::~SyncCommands()
{
    m_actions.forget(cmd::SyncSettings);
    m_actions.forget(cmd::SyncNow);
    m_controller->runner().stop();
}

void SyncCommands::showSettings()
{
    if (!m_account.isOpen()) {
        return;
    }
    // On the heap and watched: the dialog goes with the main window should that close meanwhile.
    const QPointer<CSyncDlg> dialog =
        new CSyncDlg(m_account.path(), m_account.groupNames(), m_controller->runner(), &m_frame, m_help);
    const int result = dialog->exec();
    // If the main window already destroyed the dialog, the QPointer is null and the delete does
    // nothing.
    delete dialog;
    if (result == QDialog::Accepted) {
        m_controller->reload();
    }
    // Reloading can change hasServer(), on which the rule for Sync Now depends.
    m_actions.refresh();
}

} // namespace quorvalen::gui

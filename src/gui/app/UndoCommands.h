#pragma once

#include <QObject>

#include "core/model/UndoHistory.h"

class QStatusBar;

namespace quorvalen::model {
class CToDoAccount;
}

namespace quorvalen::gui {

class CommandActions;

// Undo and Redo of the Item menu over the account's history of changes: their entries name the
// step they act on, and a delete says on the status bar how to bring it back.
class UndoCommands final : public QObject
{
    Q_OBJECT

public:
    UndoCommands(model::CToDoAccount& account, CommandActions& actions, QStatusBar& statusBar);
    ~UndoCommands() override;

    [[nodiscard]] model::CUndoHistory& history() { return m_history; }

private:
    void stepMade(const model::AccountEdit& edit);
    void showOutcome(model::UndoOutcome outcome);
    void updateEntries();

    model::CToDoAccount& m_account;
    CommandActions& m_actions;
    QStatusBar& m_statusBar;
    model::CUndoHistory m_history;
};

} // namespace quorvalen::gui

/*
 * Connects an account's edit history to the Undo and Redo commands and to the status bar. The
 * history reports changes through one handler, which rewrites both menu texts and, when the
 * reported edit is a deletion, shows what went and how to get it back. Running either command
 * steps the history and then shows or clears a message according to the outcome. The account,
 * actions and status bar are held by reference and must outlive this object.
 */
#include "gui/app/UndoCommands.h"

#include <QAction>
#include <QStatusBar>

#include "core/model/ToDoAccount.h"
#include "gui/common/CommandActions.h"
#include "gui/common/QtConvert.h"

namespace quorvalen::gui {

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int StatusMessageMs = 10'000;

bool isDelete(const model::AccountEdit& edit)
{
    namespace names = model::editnames;
    return edit.name == names::DeleteItem || edit.name == names::DeleteItems || edit.name == names::DeleteAllItems
           || edit.name == names::RemoveGroup;
}

// "Deleted "Pay rent".", "Deleted 3 items.", "Removed the group "Work" with its 5 items."
QString deletedText(const model::AccountEdit& edit)
{
    using Kind = model::RecordedChange::Kind;
    // The edit must hold at least one change, since front() on an empty list is undefined.
    const model::RecordedChange& first = edit.changes.front();
    // A group's removal is told from the first change alone, and its count comes from that
    // change's removed list: five entries give "with its 5 item(s)", none gives the shorter text.
    if (first.kind == Kind::GroupRemoved) {
        const auto count = static_cast<qsizetype>(first.removed->size());
        return count == 0 ? u"Removed the group \"%1\"."_s.arg(toQString(first.group))
                          : u"Removed the group \"%1\" with its %2 item(s)."_s.arg(toQString(first.group)).arg(count);
    }
    const auto count = static_cast<qsizetype>(edit.changes.size());
    return count == 1 ? u"Deleted \"%1\"."_s.arg(toQString(first.before.title)) : u"Deleted %1 items."_s.arg(count);
}

} // namespace

UndoCommands::UndoCommands(model::CToDoAccount& account, CommandActions& actions, QStatusBar& statusBar)
    : m_account(account)
    , m_actions(actions)
    , m_statusBar(statusBar)
    , m_history(account)
{
    // A null edit refreshes the menu entries but shows no message.
    m_history.setChangeHandler([this](const model::AccountEdit* made) {
        updateEntries();
        if (made != nullptr && isDelete(*made)) {
            stepMade(*made);
        }
    });
    m_actions.setHandler(cmd::Undo, [this] { showOutcome(m_history.undo()); });
    m_actions.setEnabledRule(cmd::Undo, [this] { return m_history.canUndo(); });
    m_actions.setHandler(cmd::Redo, [this] { showOutcome(m_history.redo()); });
    m_actions.setEnabledRule(cmd::Redo, [this] { return m_history.canRedo(); });
    updateEntries();
}

UndoCommands::~UndoCommands()
{
    // The handler and both commands' callbacks capture this, so they are detached before the
    // members go.
    m_history.setChangeHandler({});
    m_actions.forget(cmd::Undo);
    m_actions.forget(cmd::Redo);
}

void UndoCommands::stepMade(const model::AccountEdit& edit)
{
    m_statusBar.showMessage(deletedText(edit) + u"  Press Ctrl+Z to bring it back."_s, StatusMessageMs);
}

void UndoCommands::showOutcome(model::UndoOutcome outcome)
{
    if (outcome == model::UndoOutcome::NotPossible) {
        m_statusBar.showMessage(u"The change can no longer be taken back: the items it changed have changed since."_s,
                                StatusMessageMs);
    } else {
        // Clears the Ctrl+Z hint, which would otherwise linger after the deletion was undone.
        m_statusBar.clearMessage();
    }
}

void UndoCommands::updateEntries()
{
    const QString undoName = toQString(m_history.undoName());
    const QString redoName = toQString(m_history.redoName());
    // Qt shows the text after the tab in the menu's shortcut column.
    m_actions.action(cmd::Undo)->setText(undoName.isEmpty() ? u"&Undo\tCtrl+Z"_s
                                                            : u"&Undo "_s + undoName + u"\tCtrl+Z"_s);
    m_actions.action(cmd::Redo)->setText(redoName.isEmpty() ? u"Re&do\tCtrl+Shift+Z"_s
                                                            : u"Re&do "_s + redoName + u"\tCtrl+Shift+Z"_s);
    m_actions.refresh();
}

} // namespace quorvalen::gui

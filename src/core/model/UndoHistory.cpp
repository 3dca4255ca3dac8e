/*
 * Holds the account's edits on two stacks and moves a step across when it is undone or redone. New
 * edits arrive through editMade, while undo and redo share step, which has the account apply the
 * edit in the given direction. Opening or closing an account empties both stacks.
 */
#include "core/model/UndoHistory.h"

#include "core/model/ToDoAccount.h"

namespace quorvalen::model {

// A limit of 0 becomes 1, since editMade needs its newest step to survive trimming. The account
// must outlive this object, whose destructor calls it.
CUndoHistory::CUndoHistory(CToDoAccount& account, std::size_t limit, std::size_t changeLimit)
    : m_account(account)
    , m_limit(limit == 0 ? 1 : limit)
    , m_changeLimit(changeLimit)
{
    m_account.setRecorder(this);
    m_account.addListener(*this);
}

CUndoHistory::~CUndoHistory()
{
    m_account.removeListener(*this);
    m_account.setRecorder(nullptr);
}

std::string CUndoHistory::undoName() const
{
    return m_undo.empty() ? std::string() : m_undo.back().name;
}

std::string CUndoHistory::redoName() const
{
    return m_redo.empty() ? std::string() : m_redo.back().name;
}

UndoOutcome CUndoHistory::undo()
{
    return step(m_undo, m_redo, EditDirection::Undo);
}

UndoOutcome CUndoHistory::redo()
{
    return step(m_redo, m_undo, EditDirection::Redo);
}

UndoOutcome CUndoHistory::step(std::deque<AccountEdit>& from, std::deque<AccountEdit>& to, EditDirection direction)
{
    if (from.empty()) {
        return UndoOutcome::Nothing;
    }
    AccountEdit edit = std::move(from.back());
    from.pop_back();
    if (!m_account.applyEdit(edit, direction)) {
        // The older steps build on this one: none of them can be trusted any more.
        clear();
        return UndoOutcome::NotPossible;
    }
    to.push_back(std::move(edit));
    notify();
    return UndoOutcome::Done;
}

void CUndoHistory::clear()
{
    m_undo.clear();
    m_redo.clear();
    notify();
}

void CUndoHistory::editMade(AccountEdit edit)
{
    m_undo.push_back(std::move(edit));
    // The undone steps start from a state that this new edit has replaced.
    m_redo.clear();
    std::size_t changes = 0;
    for (const AccountEdit& kept : m_undo) {
        changes += kept.changes.size();
    }
    // With a change limit of 1,000,000, steps of 600,000, 300,000 and 200,000 changes lose the
    // oldest, leaving 500,000.
    while (m_undo.size() > m_limit || (m_undo.size() > 1 && changes > m_changeLimit)) {
        changes -= m_undo.front().changes.size();
        m_undo.pop_front();
    }
    // The pointer refers into the deque, so it holds only while that step stays there.
    notify(&m_undo.back());
}

void CUndoHistory::accountOpened(const CToDoAccount& /*account*/)
{
    clear();
}

void CUndoHistory::accountClosed(const CToDoAccount& /*account*/)
{
    clear();
}

void CUndoHistory::notify(const AccountEdit* made) const
{
    // Calling an empty std::function would throw.
    if (m_changed) {
        m_changed(made);
    }
}

} // namespace quorvalen::model

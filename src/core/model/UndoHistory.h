#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <string>

#include "core/model/AccountEdit.h"
#include "core/model/AccountListener.h"

namespace quorvalen::model {

class CToDoAccount;

// What came of an Undo or Redo.
enum class UndoOutcome
{
    Done,
    Nothing,     // no step to take back (or make again)
    NotPossible, // the account no longer holds what the step changed; the history was cleared
};

// The running program's history of the user's changes to the open account: the last steps
// (at least 100) to take back and those taken back to make again. It lives as long as the account
// stays open, across saves, and is emptied when the account closes or another one opens.
class CUndoHistory final
    : public EditRecorder
    , public AccountListener
{
public:
    static constexpr std::size_t DefaultLimit = 100;
    // Older steps go once the kept changes exceed this many (a few large imports hold an item copy
    // each); the newest step is always kept.
    static constexpr std::size_t DefaultChangeLimit = 1'000'000;

    explicit CUndoHistory(CToDoAccount& account,
                          std::size_t limit = DefaultLimit,
                          std::size_t changeLimit = DefaultChangeLimit);
    ~CUndoHistory() override;

    [[nodiscard]] bool canUndo() const { return !m_undo.empty(); }
    [[nodiscard]] bool canRedo() const { return !m_redo.empty(); }
    // The name of the step Undo (Redo) would act on; empty when there is none.
    [[nodiscard]] std::string undoName() const;
    [[nodiscard]] std::string redoName() const;
    [[nodiscard]] std::size_t undoCount() const { return m_undo.size(); }

    UndoOutcome undo();
    UndoOutcome redo();
    void clear();

    // Called whenever what Undo and Redo offer may have changed, with the step just made when a
    // change of the user's made one.
    void setChangeHandler(std::function<void(const AccountEdit* made)> handler) { m_changed = std::move(handler); }

    void editMade(AccountEdit edit) override;
    void accountOpened(const CToDoAccount& account) override;
    void accountClosed(const CToDoAccount& account) override;

private:
    UndoOutcome step(std::deque<AccountEdit>& from, std::deque<AccountEdit>& to, EditDirection direction);
    void notify(const AccountEdit* made = nullptr) const;

    CToDoAccount& m_account;
    std::size_t m_limit;
    std::size_t m_changeLimit;
    std::deque<AccountEdit> m_undo; // the newest last
    std::deque<AccountEdit> m_redo; // the one taken back last, last
    std::function<void(const AccountEdit*)> m_changed;
};

} // namespace quorvalen::model

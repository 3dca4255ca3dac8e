#pragma once

#include <string>
#include <vector>

#include "core/base/FileSystem.h"
#include "core/model/AccountListener.h"

namespace quorvalen::model {
class AccountLock;
class CToDoAccount;
class UserPrompts;
} // namespace quorvalen::model

namespace quorvalen::gui {

// Where the program puts what it could not save when it has to end regardless (at logout, on a full
// disk), and how it offers it back at the next start. A copy is dropped again when a later save of
// this run writes everything (the session went on after all), so that no stale copy is offered.
class UnsavedKeeper final : public model::AccountListener
{
public:
    // folders: where copies go, the first that takes one; empty: "$XDG_STATE_HOME/Kestrin/Quorvalen"
    // and, after it, "Quorvalen-unsaved" beside the data folder.
    UnsavedKeeper(std::vector<std::string> folders, const std::string& dataFolder, FileSystem& files);

    // Writes the changed groups of the open account to a recovery copy (replacing the copy this
    // run wrote before) and says where in the log.
    void keep(const model::CToDoAccount& account);
    // Asks about every copy found, before any account is opened; a copy put back is removed, one
    // declined or that cannot be put back stays for the next start.
    void offer(model::AccountLock& lock, model::UserPrompts& prompts);

    [[nodiscard]] const std::vector<std::string>& folders() const { return m_folders; }

    void accountSaved(const model::CToDoAccount& account) override;

private:
    std::vector<std::string> m_folders;
    FileSystem& m_files;
    std::string m_written; // the copy of this run, if any
};

} // namespace quorvalen::gui

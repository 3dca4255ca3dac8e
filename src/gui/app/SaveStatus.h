#pragma once

#include <string>

#include "core/model/AccountListener.h"
#include "core/model/ToDoAccount.h"

namespace quorvalen::model {
class CToDoAccount;
class UserPrompts;
} // namespace quorvalen::model

namespace quorvalen::gui {

class CMainFrame;

// Keeps the user aware of work that is not on disk: after every save the main window's title and
// status bar say what could not be saved and why, until a save writes everything; each new failure
// is written once to the log (standard error), not at every autosave. An account whose folder
// cannot be written is announced when it opens, and stays usable.
class SaveStatus final : public model::AccountListener
{
public:
    SaveStatus(model::CToDoAccount& account, CMainFrame& frame, model::UserPrompts& prompts);
    SaveStatus(const SaveStatus&) = delete;
    SaveStatus& operator=(const SaveStatus&) = delete;
    ~SaveStatus() override;

    void accountOpened(const model::CToDoAccount& account) override;
    void accountSaved(const model::CToDoAccount& account) override;
    void accountClosed(const model::CToDoAccount& account) override;

private:
    void show(const model::SaveProblem& problem);

    model::CToDoAccount& m_account;
    CMainFrame& m_frame;
    model::UserPrompts& m_prompts;
    std::string m_shown; // the failure on screen and last logged
};

} // namespace quorvalen::gui

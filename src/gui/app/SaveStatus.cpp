/*
 * Listens to the account and shows its save problem in the main window and the log. Opening and
 * saving both lead to show(), which acts only when the failure text differs from m_shown. Closing
 * resets the window directly.
 */
#include "gui/app/SaveStatus.h"

#include <cstdio>

#include "core/base/FileIo.h"
#include "core/base/Text.h"
#include "core/model/SaveReport.h"
#include "core/model/ToDoAccount.h"
#include "gui/app/MainFrame.h"
#include "gui/common/QtConvert.h"

namespace quorvalen::gui {

namespace {

constexpr std::string_view ReadOnlyFolderNotice =
    "The folder of this account cannot be written (%s), so changes cannot be saved there.  You can "
    "go on working with it: what you change is kept while Quorvalen runs, and is saved once the folder "
    "can be written again.";

} // namespace

SaveStatus::SaveStatus(model::CToDoAccount& account, CMainFrame& frame, model::UserPrompts& prompts)
    : m_account(account)
    , m_frame(frame)
    , m_prompts(prompts)
{
    m_account.addListener(*this);
}

SaveStatus::~SaveStatus()
{
    // The account must still exist here, so this object has to go first.
    m_account.removeListener(*this);
}

void SaveStatus::accountOpened(const model::CToDoAccount& /*account*/)
{
    const int problem = m_account.folderWriteProblem();
    if (problem == 0) {
        return;
    }
    show({problem, false, {}});
    m_prompts.inform(fillPlaceholder(ReadOnlyFolderNotice, fileErrorText(problem)), model::MessageIcon::Warning);
}

void SaveStatus::accountSaved(const model::CToDoAccount& account)
{
    show(account.lastSaveProblem());
}

void SaveStatus::accountClosed(const model::CToDoAccount& /*account*/)
{
    // Going through show() would log that the account is saved again. With m_shown empty, the next
    // account's failure is reported even if its text is the same.
    m_shown.clear();
    m_frame.setSaveFailure({});
}

void SaveStatus::show(const model::SaveProblem& problem)
{
    const std::string failure = model::saveProblemText(problem);
    if (failure == m_shown) {
        return; // the same failure at every autosave is one failure
    }
    if (!failure.empty()) {
        std::fprintf(
            stderr, "quorvalen: the account %s could not be saved: %s\n", m_account.path().c_str(), failure.c_str());
    } else {
        // Reached only after a failure: had m_shown been empty too, the comparison above would
        // have returned, so ordinary saves log nothing.
        std::fprintf(stderr, "quorvalen: the account %s is saved again.\n", m_account.path().c_str());
    }
    m_shown = failure;
    m_frame.setSaveFailure(toQString(model::saveProblemLine(problem)));
}

} // namespace quorvalen::gui

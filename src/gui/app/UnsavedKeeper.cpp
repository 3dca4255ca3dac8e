/*
 * Puts what an account could not save into the first folder of a list that takes it, and asks at a
 * later start whether to put it back. keep and accountSaved share m_written, the path of this
 * run's copy, so that a newer copy or a complete save can remove it. offer searches the same
 * folders instead of using that path, so it also finds copies left by earlier runs, and it holds
 * the account lock around each restore.
 */
#include "gui/app/UnsavedKeeper.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "core/base/FileIo.h"
#include "core/base/Text.h"
#include "core/model/AccountLock.h"
#include "core/model/AccountPorts.h"
#include "core/model/Messages.h"
#include "core/model/RecoveryCopy.h"
#include "core/model/SaveReport.h"
#include "core/model/ToDoAccount.h"

namespace quorvalen::gui {

namespace {

// Either variable counts only when it holds an absolute path, since a relative one would depend on
// the working directory. With XDG_STATE_HOME unset and HOME=/home/u the first entry is
// /home/u/.local/state/Kestrin/Quorvalen.
std::vector<std::string> defaultFolders(const std::string& dataFolder)
{
    std::vector<std::string> folders;
    const char* state = std::getenv("XDG_STATE_HOME");
    const char* home = std::getenv("HOME");
    if (state != nullptr && *state == '/') {
        folders.push_back(std::string(state) + "/Kestrin/Quorvalen");
    } else if (home != nullptr && *home == '/') {
        folders.push_back(std::string(home) + "/.local/state/Kestrin/Quorvalen");
    }
    const std::filesystem::path parent = std::filesystem::path(dataFolder).parent_path();
    if (!parent.empty()) {
        folders.push_back((parent / "Quorvalen-unsaved").string());
    }
    return folders;
}

std::string putBackQuestion(const model::RecoveryCopy& copy)
{
    return fillPlaceholders("Quorvalen could not save the account %s when it last ended.  What was not saved is "
                            "kept in:\n\n%s\n\nPut it back into the account now?  (No keeps it there and asks again "
                            "at the next start.)",
                            {displayText(copy.accountFolder), displayText(copy.folder)});
}

} // namespace

UnsavedKeeper::UnsavedKeeper(std::vector<std::string> folders, const std::string& dataFolder, FileSystem& files)
    : m_folders(folders.empty() ? defaultFolders(dataFolder) : std::move(folders))
    , m_files(files)
{}

void UnsavedKeeper::keep(const model::CToDoAccount& account)
{
    const std::string reason = fileErrorText(account.lastSaveProblem().error);
    for (const std::string& folder : m_folders) {
        const model::RecoveryWrite written = model::writeRecoveryCopy(m_files, account, folder);
        if (written.error != 0) {
            std::fprintf(stderr,
                         "quorvalen: no copy of the unsaved changes in %s: %s\n",
                         folder.c_str(),
                         fileErrorText(written.error).c_str());
            continue;
        }
        // The earlier copy goes only after the new one is written, so a failed write leaves it in
        // place. When both have the same path nothing is removed, as that would delete the copy
        // just made.
        if (!m_written.empty() && m_written != written.folder) {
            std::error_code ignored;
            std::filesystem::remove_all(m_written, ignored); // the newer copy holds all of it
        }
        m_written = written.folder;
        std::fprintf(stderr,
                     "quorvalen: the account %s could not be saved (%s); what was not saved is kept in %s "
                     "and offered at the next start.\n",
                     account.path().c_str(),
                     reason.c_str(),
                     m_written.c_str());
        return;
    }
    // Reached when no folder took the copy; m_written then still names an earlier copy of this
    // run, if there was one.
    std::fprintf(stderr,
                 "quorvalen: the account %s could not be saved (%s), nor kept anywhere else.\n",
                 account.path().c_str(),
                 reason.c_str());
}

void UnsavedKeeper::accountSaved(const model::CToDoAccount& account)
{
    // A save that still reports a problem leaves the copy in place, as the account is not
    // completely written yet.
    if (!m_written.empty() && !account.lastSaveProblem().any()) {
        std::error_code ignored;
        std::filesystem::remove_all(m_written, ignored);
        m_written.clear();
    }
}

void UnsavedKeeper::offer(model::AccountLock& lock, model::UserPrompts& prompts)
{
    for (const std::string& folder : m_folders) {
        for (const model::RecoveryCopy& copy : model::findRecoveryCopies(folder)) {
            if (!prompts.askYesNo(putBackQuestion(copy))) {
                continue;
            }
            if (!lock.acquire(copy.accountFolder)) {
                prompts.inform(std::string(model::messages::AccountInUse), model::MessageIcon::Warning);
                continue;
            }
            const int error = model::restoreRecoveryCopy(m_files, copy);
            // Released before the message appears, so the account is not held while the user reads
            // it.
            lock.release();
            if (error != 0) {
                prompts.inform(fillPlaceholders("What was not saved could not be put back (%s).  It stays in:\n\n%s",
                                                {fileErrorText(error), displayText(copy.folder)}),
                               model::MessageIcon::Warning);
            }
        }
    }
}

} // namespace quorvalen::gui

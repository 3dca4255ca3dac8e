/*
 * Ties the account and group commands to the account: the constructor registers a handler for
 * each, with an enabling rule where the command needs something open or selected, and connects the
 * frame's drop signal. Work then runs from an action through a private method to m_account, with
 * questions and failures going through m_prompts. Paths that replace the open account pass
 * saveBeforeReplacing() first, while closing has its own save and question. Methods that get as
 * far as changing the account finish with m_actions.refresh(), because the enabling rules read the
 * state they have just changed.
 */
#include "gui/app/DocumentCommands.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

#include "core/base/Text.h"
#include "core/model/FormatTags.h"
#include "core/model/Messages.h"
#include "core/model/ToDoAccount.h"
#include "core/settings/AppSettings.h"
#include "gui/app/AppTexts.h"
#include "gui/app/MainFrame.h"
#include "gui/common/CommandActions.h"
#include "gui/common/QtConvert.h"
#include "gui/dialogs/NewGroupDlg.h"
#include "gui/views/GroupView.h"

namespace quorvalen::gui {

using namespace Qt::Literals::StringLiterals;

namespace {

// Every message of these commands reports a failure or a refusal.
void inform(model::UserPrompts& prompts, std::string_view text)
{
    prompts.inform(std::string(text), model::MessageIcon::Warning);
}

} // namespace

// The frame is the QObject parent, so this object lives no longer than the frame. The handlers and
// rules installed here capture this and must not be called once it is gone.
DocumentCommands::DocumentCommands(model::CToDoAccount& account,
                                   settings::CAppSettings& settings,
                                   model::UserPrompts& prompts,
                                   CommandActions& actions,
                                   CMainFrame& frame)
    : QObject(&frame)
    , m_account(account)
    , m_settings(settings)
    , m_prompts(prompts)
    , m_actions(actions)
    , m_frame(frame)
{
    installAccountCommands();
    installGroupCommands();
    connect(&m_frame, &CMainFrame::pathsDropped, this, &DocumentCommands::openDroppedPaths);
}

void DocumentCommands::setHelpOpener(HelpOpener help)
{
    // The member is assigned before it is tested below, and the handler reads m_help at each key
    // press instead of holding a copy.
    m_help = std::move(help);
    // F1 opens the main window's topic; without help pages it stays disabled.
    m_actions.setHandler(cmd::ContextHelp,
                         m_help ? std::function<void()>([this] { m_help(help::MainWindow); })
                                : std::function<void()>());
}

void DocumentCommands::installAccountCommands()
{
    const auto isOpen = [this] {
        return m_account.isOpen();
    };
    m_actions.setHandler(cmd::AccountNew, [this] { newAccount(); });
    m_actions.setHandler(cmd::AccountOpen, [this] { openAccount(); });
    m_actions.setHandler(cmd::AccountSave, [this] {
        // The open test comes first, so a call that gets past the enabling rule with no account
        // open does nothing and shows no message.
        if (m_account.isOpen() && !m_account.save(model::CurrentFormatTag)) {
            m_prompts.inform(model::saveFailedMessage(m_account.lastSaveProblem()), model::MessageIcon::Warning);
        }
    });
    m_actions.setEnabledRule(cmd::AccountSave, isOpen);
    m_actions.setHandler(cmd::AccountClose, [this] { closeAccount(); });
    m_actions.setEnabledRule(cmd::AccountClose, isOpen);
    m_actions.setHandler(cmd::ManageAccounts, [this] {
        // Calling an empty std::function throws, so until setManageDialog() has supplied a dialog
        // the command only refreshes the actions.
        if (m_manageDialog) {
            m_manageDialog();
        }
        m_actions.refresh();
    });
    m_actions.setHandler(cmd::OnTheWeb, [this] {
        const QString page = QString::fromLatin1(texts::HomePage);
        if (!QDesktopServices::openUrl(QUrl(page))) {
            m_prompts.inform(toStdString(QString::fromUtf8(texts::NoBrowserForPage).arg(page)),
                             model::MessageIcon::Warning);
        }
    });
}

// The tests stop at the first true one: no open account needs no save, a successful save needs no
// question, and only a failed save asks. False therefore has one meaning, that the save failed and
// the user answered no, and callers must then leave the open account alone.
bool DocumentCommands::saveBeforeReplacing()
{
    // Changes that could not be written are dropped only when the user says so, as on Close.
    return !m_account.isOpen() || m_account.save(model::CurrentFormatTag)
           || m_prompts.askYesNo(texts::closeUnsavedQuestion(m_account.lastSaveProblem()));
}

void DocumentCommands::newAccount()
{
    if (!saveBeforeReplacing()) {
        return;
    }
    m_account.newAccount();
    m_actions.refresh();
}

void DocumentCommands::openAccount()
{
    if (!saveBeforeReplacing()) {
        return;
    }
    // The previous account has been saved or given up by now. Opened and Cancelled need no
    // message, yet the refresh after the switch runs for every result.
    switch (m_account.openAccount({})) {
    case model::OpenResult::NotReadable:
        inform(m_prompts, texts::AccountCorrupted);
        break;
    case model::OpenResult::InUse:
        inform(m_prompts, model::messages::AccountInUse);
        break;
    case model::OpenResult::InvalidName:
        inform(m_prompts, model::messages::UnusableName);
        break;
    case model::OpenResult::Opened:
    case model::OpenResult::Cancelled:
        break;
    }
    m_actions.refresh();
}

void DocumentCommands::closeAccount()
{
    // Unlike saveBeforeReplacing(), this does not test for an open account; it relies on the
    // command's enabling rule.
    if (!m_account.save(model::CurrentFormatTag)
        && !m_prompts.askYesNo(texts::closeUnsavedQuestion(m_account.lastSaveProblem()))) {
        return;
    }
    m_account.closeAccount();
    // Cleared only after the close has gone ahead, so a user who chooses to keep the account keeps
    // this setting too.
    m_settings.set<settings::Setting::DefaultAccount>({});
    m_actions.refresh();
}

void DocumentCommands::openDroppedPaths(const QStringList& paths)
{
    // Paths are taken in order, so dropping folder A, a file and folder B opens A, reports the
    // file, then saves A before trying B.
    for (const QString& path : paths) {
        // A file is never an account; the open account stays open.
        if (!QFileInfo(path).isDir()) {
            inform(m_prompts, fillPlaceholder(model::messages::AccountSpecifiedNotOpened, toStdString(path)));
            continue;
        }
        if (!saveBeforeReplacing()) {
            // The user chose to keep the account that could not be saved, so the remaining paths
            // are abandoned too instead of asking again for each.
            break;
        }
        m_account.openByPath(toStdString(path));
    }
    m_actions.refresh();
}

void DocumentCommands::installGroupCommands()
{
    m_actions.setHandler(cmd::AddGroup, [this] { addGroup(); });
    m_actions.setEnabledRule(cmd::AddGroup, [this] { return m_account.isOpen(); });
    m_actions.setHandler(cmd::RemoveGroup, [this] { removeGroup(); });
    m_actions.setEnabledRule(cmd::RemoveGroup, [this] { return m_frame.groupView().groupNodeSelected(); });
    m_actions.setHandler(cmd::DeleteAllItemsInGroup, [this] { deleteAllItemsInGroup(); });
    m_actions.setEnabledRule(cmd::DeleteAllItemsInGroup, [this] { return m_frame.groupView().groupNodeSelected(); });
}

void DocumentCommands::addGroup()
{
    // Lets the dialog check a name while it is still open: a findGroup() result of 0 or more means
    // the name is taken and yields the message, a negative one yields nullopt.
    const auto inUse = [this](const std::string& name) {
        return m_account.findGroup(name) >= 0 ? std::optional(std::string(model::messages::GroupNameUsed))
                                              : std::nullopt;
    };
    if (CNewGroupDlg dialog(m_prompts, inUse, &m_frame); dialog.exec() == QDialog::Accepted) {
        m_account.addGroup(dialog.name()); // refuses a name in use, with its message
    }
    m_actions.refresh();
}

void DocumentCommands::removeGroup()
{
    // Held as a string of its own, so the name stays the same through the question and the removal
    // whatever happens to the selection. An empty name ends the method before anything is asked.
    const std::string group = m_frame.groupView().selectedGroupNode();
    if (group.empty() || !m_prompts.askYesNo(fillPlaceholder(texts::RemoveGroupQuestion, displayText(group)))) {
        return;
    }
    m_account.removeGroup(group);
    m_actions.refresh();
}

void DocumentCommands::deleteAllItemsInGroup()
{
    const std::string group = m_frame.groupView().selectedGroupNode();
    if (group.empty() || !m_prompts.askYesNo(std::string(texts::DeleteAllItemsQuestion))) {
        return;
    }
    m_account.deleteAllItems(group); // the right pane's list follows
    m_actions.refresh();
}

} // namespace quorvalen::gui

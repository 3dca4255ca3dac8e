#pragma once

#include <functional>

#include <QObject>
#include <QStringList>

#include "gui/common/HelpOpener.h"

namespace quorvalen::model {
class CToDoAccount;
class UserPrompts;
} // namespace quorvalen::model
namespace quorvalen::settings {
class CAppSettings;
}

namespace quorvalen::gui {

class CMainFrame;
class CommandActions;

// The account and group commands of the main window (New, Open, Save, Close, Manage Accounts, Add
// and Remove Group, Delete All Items In Group), the accounts dropped on the window, and F1.
class DocumentCommands final : public QObject
{
    Q_OBJECT

public:
    // The Manage Accounts dialog.
    using ManageDialog = std::function<void()>;

    DocumentCommands(model::CToDoAccount& account,
                     settings::CAppSettings& settings,
                     model::UserPrompts& prompts,
                     CommandActions& actions,
                     CMainFrame& frame);

    void setManageDialog(ManageDialog dialog) { m_manageDialog = std::move(dialog); }
    // Help for F1 in the main window.
    void setHelpOpener(HelpOpener help);

    // New account: the open one is saved first.
    void newAccount();
    // Paths dropped on the window: each folder is opened as an account in turn; a file is
    // reported as an account that cannot be opened.
    void openDroppedPaths(const QStringList& paths);

private:
    void installAccountCommands();
    void installGroupCommands();
    void openAccount();
    void closeAccount();
    // Saves the open account before another replaces it; false when it could not be saved and the
    // user keeps it.
    bool saveBeforeReplacing();
    void addGroup();
    void removeGroup();
    void deleteAllItemsInGroup();

    model::CToDoAccount& m_account;
    settings::CAppSettings& m_settings;
    model::UserPrompts& m_prompts;
    CommandActions& m_actions;
    CMainFrame& m_frame;
    ManageDialog m_manageDialog;
    HelpOpener m_help;
};

} // namespace quorvalen::gui

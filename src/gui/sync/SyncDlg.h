#pragma once

#include <string>
#include <vector>

#include <QDialog>

#include "core/sync/SyncSettings.h"
#include "gui/common/HelpOpener.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace quorvalen::gui {

class SyncGroupsView;
class SyncRunner;

// "Sync": the server, login, groups and timing with which the open account is kept in step with
// a CalDAV server. The password goes to the keyring only and is never shown again; Test Connection
// looks for the server's task collections without closing the dialog, and offers them as the
// collection of each group.
class CSyncDlg final : public QDialog
{
    Q_OBJECT

public:
    CSyncDlg(std::string accountFolder,
             const std::vector<std::string>& groups,
             SyncRunner& runner,
             QWidget* parent = nullptr,
             HelpOpener help = {});

    void accept() override;

private:
    // The settings as entered; names that are no group in the account keep their skip lines.
    [[nodiscard]] sync::SyncSettings entered() const;
    // Why the server and user cannot be used, or empty.
    [[nodiscard]] QString problem() const;
    void testConnection();
    void showProblem(const QString& text);

    std::string m_folder;
    SyncRunner& m_runner;
    sync::SyncSettings m_loaded;
    QLineEdit* m_server = nullptr;
    QLineEdit* m_user = nullptr;
    QLineEdit* m_password = nullptr;
    SyncGroupsView* m_groups = nullptr;
    QSpinBox* m_interval = nullptr;
    QCheckBox* m_onChange = nullptr;
    QPushButton* m_test = nullptr;
    QLabel* m_testResult = nullptr;
    QLabel* m_problem = nullptr;
};

} // namespace quorvalen::gui

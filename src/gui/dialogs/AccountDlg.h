#pragma once

#include <string>

#include <QDialog>

#include "gui/common/HelpOpener.h"

class QDialogButtonBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace quorvalen::model {
class CToDoAccount;
class UserPrompts;
} // namespace quorvalen::model

namespace quorvalen::gui {

// The account chooser in its two modes: Open Account (pick one to open) and Manage Accounts
// (rename, delete and import accounts of the data folder).
class CAccountDlg final : public QDialog
{
    Q_OBJECT

public:
    enum class Mode
    {
        Open,
        Manage,
    };

    // account: the open document (an open account cannot be renamed or deleted) and the data folder.
    CAccountDlg(model::CToDoAccount& account,
                model::UserPrompts& prompts,
                Mode mode,
                HelpOpener help = {},
                QWidget* parent = nullptr);
    ~CAccountDlg() override;

    // In Open mode with no accounts, tells the user so and returns Rejected without showing.
    int exec() override;

    // Open mode: takes the selected entry, or tells the user to select one and stays open.
    void accept() override;

    // The account chosen in Open mode (after Accepted).
    [[nodiscard]] const std::string& chosenName() const { return m_chosen; }
    [[nodiscard]] QListWidget& list() const { return *m_list; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildList();
    void buildButtons(QDialogButtonBox& box);
    void fill();
    [[nodiscard]] QListWidgetItem* selectedEntry() const;
    [[nodiscard]] QListWidgetItem* findEntry(const std::string& name) const;
    void updateButtons();
    void onDelete();
    void onRename();
    void onImport();
    void renameEntry(const std::string& oldName, const QString& newText);
    [[nodiscard]] help::Topic helpTopicOf(const QObject* widget) const;

    model::CToDoAccount& m_account;
    model::UserPrompts& m_prompts;
    Mode m_mode;
    HelpOpener m_help;
    std::string m_chosen;
    QListWidget* m_list = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_rename = nullptr;
    QPushButton* m_import = nullptr;
};

} // namespace quorvalen::gui

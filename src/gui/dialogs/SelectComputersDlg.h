#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QDialog>

#include "core/net/ComputerChoice.h"
#include "core/net/ServiceDiscovery.h"
#include "gui/common/HelpOpener.h"

class QAbstractButton;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace quorvalen::model {
class UserPrompts;
}

namespace quorvalen::gui {

// Chooses the computers that items are sent to: copies of the program found on the network while
// the dialog is open, typed addresses, or typed computer names. A computer found on the network is
// shown by name and address and sent to by its address, which works without name lookups.
class CSelectComputersDlg final : public QDialog
{
    Q_OBJECT

public:
    enum class Mode
    {
        Network,
        Address,
        Name,
    };

    // Browses through discovery from construction until the dialog closes.
    CSelectComputersDlg(model::UserPrompts& prompts,
                        net::ServiceDiscovery& discovery,
                        HelpOpener help = {},
                        QWidget* parent = nullptr);
    ~CSelectComputersDlg() override;
    CSelectComputersDlg(const CSelectComputersDlg&) = delete;
    CSelectComputersDlg& operator=(const CSelectComputersDlg&) = delete;

    // The computers to send to, as addresses or names, top of the list first.
    [[nodiscard]] std::vector<std::string> chosenComputers() const { return m_chosen.computers(); }

    [[nodiscard]] QListWidget& networkList() const { return *m_network; }
    [[nodiscard]] QListWidget& chosenList() const { return *m_chosenList; }
    [[nodiscard]] QLineEdit& addressEdit() const { return *m_address; }
    [[nodiscard]] QLineEdit& nameEdit() const { return *m_name; }
    [[nodiscard]] QAbstractButton& modeButton(Mode mode) const;
    [[nodiscard]] QPushButton& addButton() const { return *m_add; }
    [[nodiscard]] QPushButton& removeButton() const { return *m_remove; }
    [[nodiscard]] QPushButton& okButton() const { return *m_ok; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    void connectControls();
    void setMode(Mode mode);
    [[nodiscard]] Mode mode() const;
    void updateButtons();
    void onFound(const net::FoundComputer& computer);
    void onRemoved(const net::FoundComputer& computer);
    [[nodiscard]] QListWidgetItem* networkEntry(const QString& name) const;
    void addChosen();
    void addCandidate(const QString& computer, const QString& label, net::ComputerOrigin origin);
    void removeChosen();
    [[nodiscard]] help::Topic helpTopicOf(const QObject* widget) const;

    model::UserPrompts& m_prompts;
    HelpOpener m_help;
    net::ChosenComputers m_chosen;
    std::unique_ptr<net::ServiceBrowser> m_browser;

    QButtonGroup* m_modes = nullptr;
    QListWidget* m_network = nullptr;
    QLabel* m_networkEmpty = nullptr;
    QLineEdit* m_address = nullptr;
    QLineEdit* m_name = nullptr;
    QListWidget* m_chosenList = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_remove = nullptr;
    QPushButton* m_ok = nullptr;
};

} // namespace quorvalen::gui

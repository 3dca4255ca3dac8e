#pragma once

#include <functional>
#include <string>
#include <vector>

#include "gui/preferences/PrefPage.h"

class QCheckBox;
class QLabel;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace quorvalen::model {
class UserPrompts;
}

namespace quorvalen::gui {

// Whether the program receives items now, and on which port, in words.
using NetworkStatus = std::function<QString()>;

// "Network": whether items travel at all, what happens when one arrives, the group it goes to and
// the port. An out-of-range port is refused with a message and nothing of the page is stored.
class CPrefNetworkPage final : public CPrefPage
{
    Q_OBJECT

public:
    static constexpr int LowestPort = 1025;
    static constexpr int HighestPort = 5000;

    // groupNames: the open account's groups in account order; empty without an account.
    CPrefNetworkPage(settings::CAppSettings& settings,
                     model::UserPrompts& prompts,
                     std::vector<std::string> groupNames,
                     NetworkStatus status = {},
                     QWidget* parent = nullptr);

    bool write() override;

protected:
    void initialise() override;

private:
    void enableControls();
    void showStatus();

    model::UserPrompts& m_prompts;
    std::vector<std::string> m_groupNames;
    QCheckBox* m_noNetwork = nullptr;
    QCheckBox* m_noNote = nullptr;
    QCheckBox* m_ask = nullptr;
    QRadioButton* m_selectedGroup = nullptr;
    QRadioButton* m_namedGroup = nullptr;
    QComboBox* m_groups = nullptr;
    QLineEdit* m_port = nullptr;
    NetworkStatus m_status;
    QLabel* m_statusLine = nullptr;
};

} // namespace quorvalen::gui

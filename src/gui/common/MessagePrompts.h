#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/model/AccountPorts.h"

class QWidget;

namespace quorvalen::gui {

// Questions and messages as the desktop's message boxes, owned by the main window.
class MessagePrompts final : public model::UserPrompts
{
public:
    // accountNames lists the accounts the Open command offers.
    MessagePrompts(std::function<QWidget*()> owner, std::function<std::vector<std::string>()> accountNames);

    bool askYesNo(const std::string& question) override;
    void inform(const std::string& message, model::MessageIcon icon) override;
    std::optional<std::string> chooseAccount() override;
    std::optional<std::string> askNewAccountName() override;

private:
    std::function<QWidget*()> m_owner;
    std::function<std::vector<std::string>()> m_accountNames;
};

} // namespace quorvalen::gui

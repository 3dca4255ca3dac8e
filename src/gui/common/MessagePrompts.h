#pragma once

#include <functional>
#include <string>

#include "core/model/AccountPorts.h"

class QWidget;

namespace quorvalen::gui {

// Questions and messages as the desktop's message boxes, owned by the main window; the account
// dialogs are supplied by the application.
class MessagePrompts final : public model::UserPrompts
{
public:
    using NameDialog = std::function<std::optional<std::string>(QWidget* owner)>;

    explicit MessagePrompts(std::function<QWidget*()> owner);

    // The Open Account and New Account dialogs; without them both answer Cancel.
    void setAccountDialogs(NameDialog chooseAccount, NameDialog newAccountName);

    // While on, messages show without waiting for their OK: start-up then reaches the event loop,
    // where a signal to end the program is heard.
    void setWithoutWaiting(bool on) { m_withoutWaiting = on; }
    // The question without waiting; answered(true) for Yes once it is answered.
    void askYesNoLater(const std::string& question, std::function<void(bool)> answered);

    bool askYesNo(const std::string& question) override;
    void inform(const std::string& message, model::MessageIcon icon) override;
    std::optional<std::string> chooseAccount() override;
    std::optional<std::string> askNewAccountName() override;

private:
    std::function<QWidget*()> m_owner;
    bool m_withoutWaiting = false;
    NameDialog m_chooseAccount;
    NameDialog m_newAccountName;
};

} // namespace quorvalen::gui

#pragma once

#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>

#include "core/model/AccountPorts.h"

namespace quorvalen::cli {

// Answers the account's questions from a fixed policy (No unless a command said otherwise) and
// writes its messages to the error stream, since nobody is there to click a button.
class CliPrompts final : public model::UserPrompts
{
public:
    explicit CliPrompts(std::ostream& err)
        : m_err(err)
    {}

    void answerYesTo(std::string_view question) { m_yes.emplace(question); }

    bool askYesNo(const std::string& question) override { return m_yes.contains(question); }
    void inform(const std::string& message, model::MessageIcon icon) override;
    std::optional<std::string> chooseAccount() override { return std::nullopt; }
    std::optional<std::string> askNewAccountName() override { return std::nullopt; }

    // How many messages the account has shown, so a command knows whether a refusal was explained.
    [[nodiscard]] int messagesShown() const { return m_messages; }

private:
    std::ostream& m_err;
    std::set<std::string, std::less<>> m_yes;
    int m_messages = 0;
};

} // namespace quorvalen::cli

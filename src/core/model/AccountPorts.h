#pragma once

#include <cstdint>
#include <optional>
#include <string>

// What the core asks of the user. Shells implement it; the Null version serves where nobody is
// there to answer (the command-line tool, previews, benchmarks).
namespace quorvalen::model {

// Ports are used through references and never copied.
class Port
{
public:
    Port() = default;
    Port(const Port&) = delete;
    Port& operator=(const Port&) = delete;
    virtual ~Port() = default;
};

enum class MessageIcon
{
    Information,
    Warning,
    Question,
};

// Questions and messages to the user, and the two account dialogs the account runs itself.
class UserPrompts : public Port
{
public:
    virtual bool askYesNo(const std::string& question) = 0;
    virtual void inform(const std::string& message, MessageIcon icon) = 0;
    // The Open Account dialog: the chosen account's name, or nothing when cancelled.
    virtual std::optional<std::string> chooseAccount() = 0;
    // The New Account dialog: the entered name, or nothing when cancelled.
    virtual std::optional<std::string> askNewAccountName() = 0;
};

// Answers every question with No and every chooser with Cancel, and shows nothing: for work that
// runs without a person (previews, benchmarks).
class NullUserPrompts final : public UserPrompts
{
public:
    bool askYesNo(const std::string& /*question*/) override { return false; }
    void inform(const std::string& /*message*/, MessageIcon /*icon*/) override {}
    std::optional<std::string> chooseAccount() override { return std::nullopt; }
    std::optional<std::string> askNewAccountName() override { return std::nullopt; }
};

} // namespace quorvalen::model

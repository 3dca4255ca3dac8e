#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// The rules of choosing the computers that items are sent to: what a typed address must look like,
// which entries count as the same computer, and the order of the chosen list.
namespace quorvalen::net {

inline constexpr std::string_view InvalidIpAddress =
    "You entered an invalid IP address.  Please use the following format:' X . X . X . X'";
inline constexpr std::string_view ComputerAlreadyChosen = "This computer or IP address has already been selected.";

// A typed address is taken when it holds at least three dots; nothing else about it is checked, so
// "1.2.3.4.5" and "a.b.c.d" go through and the connection decides.
[[nodiscard]] bool isAcceptableIpText(std::string_view text);

// Network names may arrive in the "\\server" form; the list shows them without the backslashes.
[[nodiscard]] std::string_view stripLeadingBackslashes(std::string_view name);

// How an entry came into the chosen list, so that the list can show where it came from.
enum class ComputerOrigin
{
    Network,
    Typed,
};

struct ChosenComputer
{
    std::string computer;
    ComputerOrigin origin = ComputerOrigin::Typed;

    bool operator==(const ChosenComputer&) const = default;
};

enum class AddOutcome
{
    Added,
    AlreadyChosen,
};

// The computers chosen so far, newest first. Two entries name the same computer when their texts
// are equal after case folding (ASCII, and the Latin, Greek and Cyrillic letters that the program's
// name comparison folds), so "DESK" and "desk" are one computer.
class ChosenComputers
{
public:
    // Puts the computer at the top of the list unless it is there already.
    AddOutcome add(std::string computer, ComputerOrigin origin);
    // Nothing happens for an index past the end.
    void removeAt(std::size_t index);

    [[nodiscard]] bool contains(std::string_view computer) const;
    [[nodiscard]] bool empty() const { return m_entries.empty(); }
    [[nodiscard]] const std::vector<ChosenComputer>& entries() const { return m_entries; }
    // The computers to send to, top to bottom.
    [[nodiscard]] std::vector<std::string> computers() const;

private:
    std::vector<ChosenComputer> m_entries;
};

} // namespace quorvalen::net

/*
 * Checks typed addresses, trims network names and keeps the list of chosen computers free of
 * duplicates. Adding asks contains first, so both share one rule for what counts as the same
 * computer.
 */
#include "core/net/ComputerChoice.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "core/base/Text.h"

namespace quorvalen::net {

bool isAcceptableIpText(std::string_view text)
{
    // "1.2.3" has two dots and is refused.
    return std::ranges::count(text, '.') >= 3;
}

std::string_view stripLeadingBackslashes(std::string_view name)
{
    const std::size_t first = name.find_first_not_of('\\');
    // A name of backslashes alone becomes empty. The result is a view into the caller's text and
    // must not outlive it.
    return first == std::string_view::npos ? std::string_view{} : name.substr(first);
}

AddOutcome ChosenComputers::add(std::string computer, ComputerOrigin origin)
{
    if (contains(computer)) {
        // The existing entry keeps its place and its origin.
        return AddOutcome::AlreadyChosen;
    }
    m_entries.insert(m_entries.begin(), ChosenComputer{std::move(computer), origin});
    return AddOutcome::Added;
}

void ChosenComputers::removeAt(std::size_t index)
{
    if (index < m_entries.size()) {
        m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

bool ChosenComputers::contains(std::string_view computer) const
{
    return std::ranges::any_of(
        m_entries, [computer](const ChosenComputer& entry) { return equalsNoCase(entry.computer, computer); });
}

std::vector<std::string> ChosenComputers::computers() const
{
    std::vector<std::string> out;
    out.reserve(m_entries.size());
    std::ranges::transform(m_entries, std::back_inserter(out), &ChosenComputer::computer);
    return out;
}

} // namespace quorvalen::net

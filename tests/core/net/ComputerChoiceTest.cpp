// Choosing computers: the typed-address rule, names from the network, and the chosen list.

#include "core/net/ComputerChoice.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace quorvalen::net {
namespace {

// The rule counts dots and does not look at what stands between them: "..." passes, while "10..2"
// fails with two. Three is the minimum, as "1.2.3.4.5" with four is accepted.
TEST(ComputerChoice, TypedAddressNeedsThreeDotsAndNothingElse)
{
    const struct
    {
        const char* text;
        bool accepted;
    } cases[] = {
        {"10.1.2.3", true},
        {"1.2.3.4.5", true},
        {"a.b.c.d", true},
        {"...", true},
        {"0.0.0.0", true},
        {"10.1.2", false},
        {"", false},
        {"10..2", false},
        {"fe80::1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(isAcceptableIpText(c.text), c.accepted);
    }
}

// The whole leading run goes, so three backslashes alone leave an empty text, but the one inside
// "a\b" stays.
TEST(ComputerChoice, NetworkNamesLoseOnlyTheirLeadingBackslashes)
{
    const struct
    {
        const char* name;
        const char* shown;
    } cases[] = {
        {"\\\\DESK", "DESK"},
        {"desk", "desk"},
        {"\\\\a\\b", "a\\b"},
        {"\\\\\\", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(stripLeadingBackslashes(c.name), c.shown);
    }
}

TEST(ComputerChoice, NewestComesFirstAndTheSameComputerInAnyCaseIsRefused)
{
    ChosenComputers chosen;
    EXPECT_EQ(chosen.add("desk", ComputerOrigin::Network), AddOutcome::Added);
    EXPECT_EQ(chosen.add("10.0.0.2", ComputerOrigin::Typed), AddOutcome::Added);
    EXPECT_EQ(chosen.add("Büro", ComputerOrigin::Typed), AddOutcome::Added);
    // The origin plays no part in the comparison: "desk" came from the network and is still
    // refused when typed. Case is ignored beyond ASCII too, as "BÜRO" matches "Büro".
    for (const char* same : {"desk", "DESK", "Desk", "BÜRO", "10.0.0.2"}) {
        SCOPED_TRACE(same);
        EXPECT_EQ(chosen.add(same, ComputerOrigin::Typed), AddOutcome::AlreadyChosen);
    }
    EXPECT_EQ(chosen.computers(), (std::vector<std::string>{"Büro", "10.0.0.2", "desk"}));
    // The oldest entry is last, and the refused typed duplicates have not changed its origin.
    EXPECT_EQ(chosen.entries().back(), (ChosenComputer{"desk", ComputerOrigin::Network}));
    // Names that only look alike are different computers.
    EXPECT_EQ(chosen.add("desk ", ComputerOrigin::Typed), AddOutcome::Added);
    EXPECT_EQ(chosen.add("10.0.0.20", ComputerOrigin::Typed), AddOutcome::Added);
}

TEST(ComputerChoice, RemovingFreesTheNameAndIgnoresRowsPastTheEnd)
{
    ChosenComputers chosen;
    chosen.add("a", ComputerOrigin::Typed);
    chosen.add("b", ComputerOrigin::Typed);
    // Two entries fill rows 0 and 1, so row 2 does nothing. Row 0 is then "b", the newest, which
    // leaves "a".
    chosen.removeAt(2);
    chosen.removeAt(0);
    EXPECT_EQ(chosen.computers(), std::vector<std::string>{"a"});
    // "B" would clash with "b" if removal had left the name behind. It now takes row 0 and pushes
    // "a" to row 1.
    EXPECT_EQ(chosen.add("B", ComputerOrigin::Typed), AddOutcome::Added);
    chosen.removeAt(1);
    chosen.removeAt(0);
    EXPECT_TRUE(chosen.empty());
}

} // namespace
} // namespace quorvalen::net

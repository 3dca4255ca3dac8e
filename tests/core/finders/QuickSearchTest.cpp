/*
 * Checks the folding that makes text comparable, then the search over an open account.
 * foldForSearch is tried on its own first, since a wrong fold would make the search results hard
 * to explain. The search tests then compare "group:id" references, which cover both the items
 * found and their order.
 */
#include "core/finders/QuickSearch.h"

#include <gtest/gtest.h>

#include "core/base/SearchFold.h"
#include "support/AccountFixture.h"
#include "support/ItemBuilder.h"

namespace quorvalen::finders {
namespace {

using test::ItemBuilder;

TEST(SearchFold, LettersLoseCaseAndAccents)
{
    // Some letters grow when folded, as "ß" becomes "ss", so positions in the folded text do not
    // match the original. "Ł" and "Đ" have no Unicode decomposition: stripping combining marks
    // would leave them as they are.
    const std::pair<std::string, std::string> cases[] = {
        {"Call the DENTIST", "call the dentist"},
        {"@AZ[`az{ 09 ABCDEFGHIJKLMNOPQRSTUVWXYZ", "@az[`az{ 09 abcdefghijklmnopqrstuvwxyz"}, // the edges of A-Z
        {"Émile Zoë Ångström", "emile zoe angstrom"},
        {"Straße Œuvre Æsir", "strasse oeuvre aesir"},
        {"Łódź Đorđe", "lodz dorde"},
        {"e\xCC\x81t\xC3\xA9", "ete"},                         // a decomposed "é" and a composed one
        {"\xCE\xA3\xCE\x9F\xCE\xA6\xCE\x99\xCE\x91", "σοφια"}, // Greek capitals
        {"\xC9t\xE9", "ete"},                                  // "Été" from an older file (Windows-1252)
    };
    for (const auto& [text, folded] : cases) {
        EXPECT_EQ(foldForSearch(text), folded) << text;
    }
}

class QuickSearchTest : public test::AccountFixture
{
protected:
    void SetUp() override
    {
        // Both groups hold an item with id 1, which is why found puts the group in front. "Report"
        // has the word dentist in its message alone.
        makeAccount("Home",
                    {{"Work",
                      {ItemBuilder().id(1).title("Call the Dentist"),
                       ItemBuilder().id(2).title("Report").message("send it to the dentist's office"),
                       ItemBuilder().id(3).title("Café with Zoë").message("Thursday"),
                       ItemBuilder().id(4).title("Shopping").message("milk, eggs").done()}},
                     {"Home", {ItemBuilder().id(1).title("dentist bill").message("pay by Friday")}}});
        ASSERT_EQ(open("Home"), model::OpenResult::Opened);
    }

    std::vector<std::string> found(std::string_view text) const
    {
        std::vector<std::string> refs;
        for (const FoundItem& each : searchItems(*account, text)) {
            refs.push_back(each.group + ":" + std::to_string(each.item.id));
        }
        return refs;
    }
};

TEST_F(QuickSearchTest, EveryWordAnywhereInTitleOrMessageAnyCaseAnyAccent)
{
    using Refs = std::vector<std::string>;
    // Words are looked for separately and each must occur: "dentist friday" drops Work:1 and
    // Work:2, which have only the first word. Repeated words and double spaces change nothing.
    // Blank text finds nothing, although "every word occurs" would hold for every item when there
    // are no words.
    const std::pair<std::string, Refs> cases[] = {
        {"dentist", {"Work:1", "Work:2", "Home:1"}}, // title or message, any case, account order
        {"DENT", {"Work:1", "Work:2", "Home:1"}},    // part of a word
        {"cafe zoe", {"Work:3"}},                    // accents typed or not
        {"CAFÉ", {"Work:3"}},
        {"cafe thursday", {"Work:3"}}, // one word in the title, the other in the message
        {"dentist friday", {"Home:1"}},
        {"dentist  dentist", {"Work:1", "Work:2", "Home:1"}},
        {"eggs", {"Work:4"}}, // done items too
        {"dentist zebra", {}},
        {"", {}},
        {"   ", {}},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(found(text), expected);
    }
}

} // namespace
} // namespace quorvalen::finders

/*
 * Checks the menu built from the QuickList and the open account, together with the status and tray
 * texts. Opening an account fills the list from the items marked for it. quickListMenu then looks
 * up each entry's item, puts dated entries before undated ones, and gives each entry the index of
 * its place in the list, which need not be its place in the menu.
 */
#include "core/views/QuickListMenu.h"

#include <gtest/gtest.h>

#include "support/AccountFixture.h"
#include "support/ItemBuilder.h"
#include "support/LocalTime.h"

namespace quorvalen::views {
namespace {

using test::ItemBuilder;

using test::SundayAfternoon;

class QuickListMenuTest : public test::AccountFixture
{};

TEST_F(QuickListMenuTest, AtMostTenEntriesInOrderWithTheirDueTimes)
{
    std::vector<model::CToDoItem> items;
    for (std::uint32_t id = 1; id <= 11; ++id) {
        items.push_back(ItemBuilder().id(id).title("Item " + std::to_string(id)).quickList().build());
    }
    // Ids start at 1, so items[1] is the item with id 2. Only the one with a reminder gets its
    // time in the menu text; the next has the same due time but shows its bare title.
    items[1] = ItemBuilder().id(2).title("Call").quickList().due(SundayAfternoon).reminder().noteShown().build();
    items[2] = ItemBuilder().id(3).title("Due, no reminder").quickList().due(SundayAfternoon).build();
    makeAccount("Home", {{"Work", items}});
    ASSERT_EQ(open("Home"), model::OpenResult::Opened);
    ASSERT_EQ(quickListMenu(quickList, *account).size(), 10U); // the eleventh found no room
    account->deleteItem("Work", 4);
    // The later entries move up; the eleventh item joins only when the account is loaded again.
    const std::vector<QuickListMenuEntry> menu = quickListMenu(quickList, *account);
    ASSERT_EQ(menu.size(), 9U);
    // Dated entries first, then the others in QuickList order; each keeps its list place.
    EXPECT_EQ(menu[0], (QuickListMenuEntry{1, "Call (03:05 PM, 03/07/99)", "Call", true, SundayAfternoon}));
    EXPECT_EQ(menu[1].text, "Due, no reminder");
    EXPECT_EQ(menu[2], (QuickListMenuEntry{0, "Item 1", "Item 1", false, 0}));
    // Item 5 stood at index 4 until item 4 was deleted from index 3, so its index is now 3.
    EXPECT_EQ(menu[3], (QuickListMenuEntry{3, "Item 5", "Item 5", false, 0}));
    EXPECT_EQ(quickListStatusText(menu[2]), "Set note for 'Item 1'");
    EXPECT_EQ(quickListStatusText(menu[0]), "Remove note for 'Call'");
}

TEST_F(QuickListMenuTest, EntriesComeSoonestDueFirst)
{
    // The list order is later, undated, sooner, with an hour between the two due times, so neither
    // list order nor its reverse gives the expected result.
    makeAccount("Home",
                {{"Work",
                  {ItemBuilder().id(1).title("later").quickList().due(SundayAfternoon + 3600),
                   ItemBuilder().id(2).title("undated").quickList(),
                   ItemBuilder().id(3).title("sooner").quickList().due(SundayAfternoon)}}});
    ASSERT_EQ(open("Home"), model::OpenResult::Opened);
    std::vector<std::string> titles;
    for (const QuickListMenuEntry& entry : quickListMenu(quickList, *account)) {
        titles.push_back(entry.title);
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"sooner", "later", "undated"}));
    EXPECT_EQ(trayTipText(0), "Things To Do");
    EXPECT_EQ(trayTipText(3), "Things To Do - 3 due today");
}

TEST_F(QuickListMenuTest, AnEntryWhoseItemCannotBeFoundIsSkippedButKeepsTheOthersPlaces)
{
    makeAccount("Home", {{"Work", {ItemBuilder().id(1).title("a").quickList(), ItemBuilder().id(2).title("b")}}});
    ASSERT_EQ(open("Home"), model::OpenResult::Opened);
    quickList.clear();
    quickList.add("Work", 9); // no such item
    // The group was made as "Work"; the lookup must find it whatever the letter case.
    quickList.add("work", 2);
    const std::vector<QuickListMenuEntry> menu = quickListMenu(quickList, *account);
    ASSERT_EQ(menu.size(), 1U);
    // The missing item holds index 0, so "b" keeps index 1 although it is the only entry in the
    // menu.
    EXPECT_EQ(menu[0].index, 1U);
    EXPECT_EQ(menu[0].title, "b");
    EXPECT_TRUE(quickListMenu(model::CQuickList(), *account).empty());
}

} // namespace
} // namespace quorvalen::views

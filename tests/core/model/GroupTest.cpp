/*
 * Exercises a to-do group through its public interface: handing out ids, storing and removing
 * items, querying and sorting. Since addItem picks the ids itself, tests that need particular ids
 * assemble the bytes of a group and read them in. The query tests run against one shared recipe of
 * four items and compare the ids of the matches in group order. The sort tests pass items together
 * with a parallel array of names and check the order that comes out. Groups are built afresh in
 * each test, so no state passes from one to another.
 */
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/model/Archive.h"
#include "core/model/FormatTags.h"
#include "core/model/ToDoGroup.h"
#include "support/ItemBuilder.h"

namespace quorvalen::model {
namespace {

using test::ItemBuilder;

// Keeps the vector order, so comparing the result checks which items are present and how they are
// ordered.
std::vector<std::uint32_t> idsOf(const std::vector<CToDoItem>& items)
{
    std::vector<std::uint32_t> ids;
    for (const CToDoItem& item : items) {
        ids.push_back(item.id);
    }
    return ids;
}

// Writes and reads with the same tag, because the tag selects the record layout. The copy knows
// only what the bytes carry, so its last id has to be worked out again from the stored items.
CToDoGroup reloaded(const CToDoGroup& group)
{
    CToDoGroup copy;
    // A fatal ASSERT macro would not compile here: it returns without a value, and this function
    // returns a group.
    EXPECT_TRUE(copy.readBytes(group.toBytes(CurrentFormatTag), CurrentFormatTag));
    return copy;
}

// Removals do not lower the counter: with ids 1 to 3 handed out, removing 3 still leads to 4, and
// emptying the group still leads to 5.
TEST(Group, IdsAreLastIdPlusOneAndNotReusedWhileRunning)
{
    CToDoGroup group("Work");
    EXPECT_EQ(group.addItem(ItemBuilder().id(99).title("a")), 1U); // the given id is ignored
    EXPECT_EQ(group.addItem(ItemBuilder().title("b")), 2U);
    EXPECT_EQ(group.addItem(ItemBuilder().title("c")), 3U);
    EXPECT_EQ(group.items()[0].id, 1U);
    ASSERT_TRUE(group.removeItem(3));
    EXPECT_EQ(group.addItem(ItemBuilder().title("d")), 4U);
    group.removeAllItems();
    EXPECT_EQ(group.addItem(ItemBuilder()), 5U);
}

// Reading sets the last id to the largest id stored. Item 3 is gone before the bytes are written,
// so the copy sees 1 and 2 and hands out 3, where the running group would go on to 4.
TEST(Group, LargestIdIsHandedOutAgainAfterReloading)
{
    CToDoGroup group("Work");
    group.addItem(ItemBuilder());
    group.addItem(ItemBuilder());
    group.addItem(ItemBuilder());
    group.removeItem(3);
    CToDoGroup copy = reloaded(group);
    EXPECT_EQ(copy.lastId(), 2U);
    EXPECT_EQ(copy.addItem(ItemBuilder()), 3U);
}

// A group file with the given ids, in this order, as another program could have written it.
std::vector<std::uint8_t> fileWithIds(const std::vector<std::uint32_t>& ids)
{
    ArchiveWriter out;
    // The layout is a count followed by the item records back to back, so the count has to go out
    // before the loop.
    out.writeDword(static_cast<std::uint32_t>(ids.size()));
    for (const std::uint32_t id : ids) {
        ItemBuilder().id(id).build().serialize(out, CurrentFormatTag);
    }
    return out.takeBytes();
}

// The largest id stands in the middle and has its top bit set. Taking the last id read would give
// 3, and comparing as signed numbers would give 5, so both mistakes show.
TEST(Group, LastIdIsTheLargestIdReadWhateverTheOrder)
{
    CToDoGroup group;
    ASSERT_TRUE(group.readBytes(fileWithIds({5, 0x80000000, 3}), CurrentFormatTag));
    EXPECT_EQ(group.lastId(), 0x80000000U);
    EXPECT_EQ(group.addItem(ItemBuilder()), 0x80000001U);
}

// Lookup may not rely on ascending ids, as a binary search would. In the list 5, 0x80000000, 3, 9,
// 1 the id 9 must still be found at index 3.
TEST(Group, FindsItemsWhateverTheOrderOfTheirIds)
{
    for (const std::vector<std::uint32_t>& ids :
         {std::vector<std::uint32_t>{1, 2, 3, 4, 5}, {5, 0x80000000, 3, 9, 1}, {9, 7, 5, 3, 1}, {2, 1}}) {
        CToDoGroup group;
        ASSERT_TRUE(group.readBytes(fileWithIds(ids), CurrentFormatTag));
        for (std::size_t index = 0; index < ids.size(); ++index) {
            // The index is a signed int because -1 stands for an id that is not there, hence the
            // cast.
            EXPECT_EQ(group.findIndex(ids[index]), static_cast<int>(index)) << ids[index];
        }
        EXPECT_EQ(group.findIndex(4000), -1);
    }
}

// With 0xFFFFFFFF in use, adding one wraps to 0, which is not a valid id. Passing over 0 and the
// taken ids 1 and 2 gives 3, and the next item then gets 4.
TEST(Group, IdsStayUniqueAndNonZeroAtTheEndOfTheRange)
{
    CToDoGroup group;
    ASSERT_TRUE(group.readBytes(fileWithIds({1, 0xFFFFFFFF, 2}), CurrentFormatTag));
    EXPECT_EQ(group.addItem(ItemBuilder()), 3U);
    EXPECT_EQ(group.addItem(ItemBuilder()), 4U);
}

// The item handed in carries id 1, which another item already has. The slot is chosen by the first
// argument and keeps its own id, so the group ends with 1 and 2 instead of 1 twice, while the
// title is replaced.
TEST(Group, StoreKeepsTheIdOfTheSlot)
{
    CToDoGroup group("Work");
    group.addItem(ItemBuilder().title("a"));
    group.addItem(ItemBuilder().title("b"));
    ASSERT_TRUE(group.storeItem(2, ItemBuilder().id(1).title("copy of a")));
    EXPECT_EQ(idsOf(group.items()), (std::vector<std::uint32_t>{1, 2}));
    EXPECT_EQ(group.items()[1].title, "copy of a");
}

// A failed read leaves both the output item and the changed flag alone. A failed write returns
// false and leaves the items alone but still raises the flag, so a raised flag does not prove that
// the content differs.
TEST(Group, ItemOperationsOnMissingIdsChangeOnlyTheFlag)
{
    CToDoGroup group("Work");
    group.addItem(ItemBuilder().title("a"));
    CToDoItem out = ItemBuilder().title("untouched");
    // Cleared after the setup, so a raised flag below could only come from getItem.
    group.setChanged(false);
    EXPECT_FALSE(group.getItem(9, out));
    EXPECT_EQ(out.title, "untouched");
    EXPECT_FALSE(group.isChanged());
    EXPECT_EQ(group.findIndex(9), -1);

    const std::vector<std::pair<const char*, std::function<bool()>>> writes = {
        {"store",
         [&] {
             return group.storeItem(9, ItemBuilder());
         }},
        {"remove",
         [&] {
             return group.removeItem(9);
         }},
        {"quicklist",
         [&] {
             return group.setQuickList(9, true);
         }},
    };
    for (const auto& [what, write] : writes) {
        SCOPED_TRACE(what);
        // Cleared for each write, as the flag raised by the previous one would otherwise hide a
        // write that does not raise it.
        group.setChanged(false);
        EXPECT_FALSE(write());
        EXPECT_TRUE(group.isChanged());
        ASSERT_EQ(group.size(), 1U);
        EXPECT_EQ(group.items()[0].title, "a");
    }
}

TEST(Group, StoreReplacesTheWholeItemInPlace)
{
    CToDoGroup group("Work");
    group.addItem(ItemBuilder().title("a"));
    group.addItem(ItemBuilder().title("b"));
    group.setChanged(false);
    // Given the id of its slot, because the stored item keeps that id and is compared as a whole
    // below.
    CToDoItem item = ItemBuilder().id(2).title("B").done();
    ASSERT_TRUE(group.storeItem(2, item));
    EXPECT_TRUE(group.isChanged());
    EXPECT_EQ(group.items()[1], item);
    ASSERT_TRUE(group.setQuickList(1, true));
    EXPECT_TRUE(group.items()[0].inQuickList);
}

// Items 1..4 with the dates, flags and texts the queries look at.
CToDoGroup queryGroup()
{
    // The expected lists in the query tests rely on ids 1 to 4 being handed out in this order.
    // Items 1 and 4 have no due time.
    CToDoGroup group("Q");
    group.addItem(ItemBuilder().created(100).title("Äpfel").message("Buy Milk"));
    group.addItem(ItemBuilder().created(200).due(1000).done().title("äpfel").message("buy milk"));
    group.addItem(ItemBuilder().created(300).due(2000).reminder().title("Pears").message("milk and honey"));
    group.addItem(ItemBuilder().created(400).done().title("pears ").message("Honey"));
    return group;
}

// An empty optional means the criterion is not given, which is different from a bound of 0 or a
// flag of false.
struct DueQuery
{
    std::optional<Time> from;
    std::optional<Time> to;
    std::optional<bool> done;
    std::vector<std::uint32_t> ids;
};

// Undated items match only while no bound is given. For 1000 to 2000 with done false, items 2 and
// 3 lie in range, item 2 drops out because it is done, and 3 remains.
TEST(GroupQuery, ByDueTime)
{
    const CToDoGroup group = queryGroup();
    const std::vector<DueQuery> cases = {
        {{}, {}, {}, {1, 4}},   // no bounds, no done: the undated items
        {{}, {}, true, {2, 4}}, // no bounds: every item with that done flag
        {{}, {}, false, {1, 3}},
        {1000, {}, {}, {2, 3}}, // only dated items from here on
        {{}, 1500, {}, {2}},
        {0, {}, {}, {2, 3}},     // a bound of 0 still leaves undated items out
        {1000, 1000, true, {2}}, // bounds are inclusive
        {1000, 2000, false, {3}},
        {1001, 1999, {}, {}},
    };
    for (const DueQuery& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.ids));
        std::vector<CToDoItem> out;
        EXPECT_EQ(group.queryByDueTime(c.from, c.to, c.done, out, false), c.ids.size());
        EXPECT_EQ(idsOf(out), c.ids);
    }
}

TEST(GroupQuery, ByCreatedReminderMessageAndTitle)
{
    const CToDoGroup group = queryGroup();
    std::vector<CToDoItem> out;
    // The query runs as the argument, before this body, so out already holds its matches when the
    // count is compared. The same vector serves all the calls, which works because passing false
    // replaces the old content.
    const auto ids = [&](std::size_t count) {
        EXPECT_EQ(count, out.size());
        return idsOf(out);
    };
    using Ids = std::vector<std::uint32_t>;
    EXPECT_EQ(ids(group.queryByCreated({}, {}, out, false)), (Ids{1, 2, 3, 4}));
    EXPECT_EQ(ids(group.queryByCreated(200, 300, out, false)), (Ids{2, 3}));
    EXPECT_EQ(ids(group.queryByCreated({}, 100, out, false)), (Ids{1}));
    EXPECT_EQ(ids(group.queryByCreated(401, {}, out, false)), Ids{});
    EXPECT_EQ(ids(group.queryByReminder(true, out, false)), (Ids{3}));
    EXPECT_EQ(ids(group.queryByReminder(false, out, false)), (Ids{1, 2, 4}));
    EXPECT_EQ(ids(group.queryByMessage("milk", out, false)), (Ids{2, 3})); // case-sensitive
    EXPECT_EQ(ids(group.queryByMessage("Honey", out, false)), (Ids{4}));
    EXPECT_EQ(ids(group.queryByTitle("ÄPFEL", out, false)), (Ids{1, 2})); // whole title, any case
    // Item 4 is titled "pears " with a space at the end and does not match, so titles are compared
    // untrimmed.
    EXPECT_EQ(ids(group.queryByTitle("pears", out, false)), (Ids{3}));
    EXPECT_EQ(ids(group.queryByTitle("Pear", out, false)), Ids{});
}

// The return value counts the new matches, 1 here, and not the 2 items then in the vector. Without
// appending, the vector is emptied even when nothing matches.
TEST(GroupQuery, AppendKeepsWhatWasThere)
{
    const CToDoGroup group = queryGroup();
    std::vector<CToDoItem> out = {ItemBuilder().id(77)};
    EXPECT_EQ(group.queryByReminder(true, out, true), 1U);
    EXPECT_EQ(idsOf(out), (std::vector<std::uint32_t>{77, 3}));
    EXPECT_EQ(group.queryByMessage("nothing like it", out, false), 0U);
    EXPECT_TRUE(out.empty());
}

struct SortCase
{
    SortKind kind;
    std::vector<CToDoItem> items;
    std::vector<std::string> expected; // titles after sorting
};

// Undated items b and d come first, then e at 3, then a and c, which tie at 5 and keep their input
// order. Titles compare by byte, so "B" precedes "a". Priority -1 counts as a huge unsigned number
// and lands after 3.
TEST(Sort, OrdersStablyByEveryKind)
{
    const std::vector<SortCase> cases = {
        {SortKind::DueTime,
         {ItemBuilder().title("a").due(5),
          ItemBuilder().title("b"),
          ItemBuilder().title("c").due(5),
          ItemBuilder().title("d"),
          ItemBuilder().title("e").due(3)},
         {"b", "d", "e", "a", "c"}},
        {SortKind::Title,
         {ItemBuilder().title("b"), ItemBuilder().title("B"), ItemBuilder().title("a"), ItemBuilder().title("b")},
         {"B", "a", "b", "b"}},
        {SortKind::Message, {ItemBuilder().title("1").message("z"), ItemBuilder().title("2").message("y")}, {"2", "1"}},
        {SortKind::Priority,
         {ItemBuilder().title("high").priority(3),
          ItemBuilder().title("none").priority(0),
          ItemBuilder().title("odd").priority(-1),
          ItemBuilder().title("none2").priority(0)},
         {"none", "none2", "high", "odd"}},
        {SortKind::Status,
         {ItemBuilder().title("x").done(), ItemBuilder().title("y"), ItemBuilder().title("z").done()},
         {"y", "x", "z"}},
    };
    for (const SortCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        std::vector<CToDoItem> items = c.items;
        std::vector<std::string> names;
        for (const CToDoItem& item : items) {
            // Deriving the name from the title lets the pairing be checked after sorting, whatever
            // the order.
            names.push_back("group of " + item.title);
        }
        sortItems(items, names, c.kind);
        std::vector<std::string> titles;
        for (std::size_t i = 0; i < items.size(); ++i) {
            titles.push_back(items[i].title);
            EXPECT_EQ(names[i], "group of " + items[i].title); // names travel with their items
        }
        EXPECT_EQ(titles, c.expected);
    }
}

// The key comes from the names array here, and the items follow it. "apples" and "Apples" tie once
// case is ignored, so ids 3 and 5 keep their order. "Äpfel" is not treated as an A and ends up
// after "cherries".
TEST(Sort, ByGroupNameIgnoresCase)
{
    std::vector<CToDoItem> items = {
        ItemBuilder().id(1), ItemBuilder().id(2), ItemBuilder().id(3), ItemBuilder().id(4), ItemBuilder().id(5)};
    std::vector<std::string> names = {"cherries", "Bananas", "apples", "Äpfel", "Apples"};
    sortItems(items, names, SortKind::GroupName);
    EXPECT_EQ(names, (std::vector<std::string>{"apples", "Apples", "Bananas", "cherries", "Äpfel"}));
    EXPECT_EQ(idsOf(items), (std::vector<std::uint32_t>{3, 5, 2, 1, 4}));
}

// One element and none are the sizes at which there is nothing to compare.
TEST(Sort, ShortArraysStayAsTheyAre)
{
    std::vector<CToDoItem> items = {ItemBuilder().title("only")};
    std::vector<std::string> names = {"g"};
    sortItems(items, names, SortKind::Title);
    EXPECT_EQ(items[0].title, "only");
    items.clear();
    names.clear();
    sortItems(items, names, SortKind::DueTime);
    EXPECT_TRUE(items.empty());
}

} // namespace
} // namespace quorvalen::model

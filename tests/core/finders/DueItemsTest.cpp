/*
 * Checks which items count as due today and how a month's items are spread over its days. The
 * fixture builds and opens one account whose due times sit on the edges of 29 February 2000, and
 * titles turns each result into "group:title" strings, so that both choice and order are compared.
 * One test opens a second account in another time zone, where the local day is longer than 24
 * hours.
 */
#include "core/finders/DueItems.h"

#include <gtest/gtest.h>

#include "support/AccountFixture.h"
#include "support/ItemBuilder.h"
#include "support/LocalTime.h"

namespace quorvalen::finders {
namespace {

using test::ItemBuilder;

// The tests run with TZ=UTC. 2000-02-29 12:00:00.
constexpr Time LeapNoon = 951825600;
constexpr Time Day = 86400;
// Noon plus 12 hours less one second is 23:59:59, the last second that still belongs to the day.
constexpr Time EndOfLeapDay = LeapNoon + 12 * 3600 - 1;

class DueItemsTest : public test::AccountFixture
{
protected:
    void SetUp() override
    {
        // "last second" and "tomorrow" are one second apart on either side of midnight. "first of
        // Feb" goes back 28 days and 12 hours from noon on the 29th, which is 1 February 00:00:00.
        makeAccount("Home",
                    {{"Work",
                      {ItemBuilder().id(1).title("overdue").due(LeapNoon - Day),
                       ItemBuilder().id(2).title("overdue, done").due(LeapNoon - Day).done(),
                       ItemBuilder().id(3).title("last second").due(EndOfLeapDay),
                       ItemBuilder().id(4).title("tomorrow").due(EndOfLeapDay + 1),
                       ItemBuilder().id(5).title("undated")}},
                     {"Home", {ItemBuilder().id(1).title("first of Feb").due(LeapNoon - 28 * Day - 12 * 3600)}}});
        ASSERT_EQ(open("Home"), model::OpenResult::Opened);
    }

    static std::vector<std::string> titles(const std::vector<FoundItem>& found)
    {
        std::vector<std::string> out;
        for (const FoundItem& each : found) {
            out.push_back(each.group + ":" + each.item.title);
        }
        return out;
    }
};

TEST_F(DueItemsTest, TodayHoldsWhatIsNotDoneAndDueByTheEndOfToday)
{
    // The order is that of the account, not of the due times: "first of Feb" is the oldest but
    // comes last.
    EXPECT_EQ(titles(thingsToDoToday(*account, LeapNoon)),
              (std::vector<std::string>{"Work:overdue", "Work:last second", "Home:first of Feb"}));
    // Forty days earlier is 20 January, before the first due time in the account.
    EXPECT_TRUE(thingsToDoToday(*account, LeapNoon - 40 * Day).empty());
    EXPECT_EQ(countDueToday(*account, LeapNoon), 3U);
    EXPECT_EQ(countDueToday(*account, LeapNoon - 40 * Day), 0U);
}

// In Santiago the clocks go back from 24:00 to 23:00 on 3 April 2027: the repeated hour is still today.
TEST_F(DueItemsTest, TodayKeepsTheRepeatedHourOfADayWhoseClocksGoBackAtMidnight)
{
    const test::ScopedTimeZone zone("America/Santiago");
    constexpr Time SecondPass2340 = 1806810000; // 23:40 -04, after the change
    // The first 23:59:59 (-03) is 1806807599, and this due time lies 601 seconds after it. A day
    // ended there would lose the item.
    constexpr Time SecondPass2310 = 1806808200; // 23:10 -04
    makeAccount("Chile", {{"Work", {ItemBuilder().id(1).title("late").due(SecondPass2310)}}});
    ASSERT_EQ(open("Chile"), model::OpenResult::Opened);
    EXPECT_EQ(titles(thingsToDoToday(*account, SecondPass2340)), std::vector<std::string>{"Work:late"});
}

TEST_F(DueItemsTest, AMonthsItemsFallOnTheirDays)
{
    // The index is the day of the month less one. Slot 29 can be read even in February, so the
    // result has more slots than the month has days.
    const auto days = itemsOfMonth(*account, 2000, 2);
    EXPECT_EQ(titles(days[0]), std::vector<std::string>{"Home:first of Feb"});
    // Unlike today's list, the month also shows items that are done.
    EXPECT_EQ(titles(days[27]), (std::vector<std::string>{"Work:overdue", "Work:overdue, done"}));
    EXPECT_EQ(titles(days[28]), std::vector<std::string>{"Work:last second"}); // 23:59:59 still counts
    EXPECT_TRUE(days[29].empty());
    EXPECT_EQ(titles(itemsOfMonth(*account, 2000, 3)[0]), std::vector<std::string>{"Work:tomorrow"});
}

} // namespace
} // namespace quorvalen::finders

#include "core/print/PrintLayout.h"

#include <gtest/gtest.h>

#include "core/print/PrintProgress.h"

namespace quorvalen::print {
namespace {

using Field = PrintFieldId;

struct ColumnCase
{
    std::vector<std::int32_t> fields;
    std::vector<std::pair<Field, int>> expected; // field and width, in printed order
};

TEST(PrintColumns, WidthsByShareTitleTakesTheRest)
{
    const std::vector<ColumnCase> cases = {
        {{1}, {{Field::Title, 1000}}},
        {{}, {{Field::Title, 1000}}}, // the title is printed even when the stored choice lost it
        {{0, 1, 2, 3, 4, 5},
         {{Field::Status, 50}, {Field::Title, 500}, {Field::Group, 200}, {Field::DueBy, 150}, {Field::Priority, 100}}},
        {{5, 1, 3}, {{Field::Title, 700}, {Field::Group, 200}, {Field::Priority, 100}}},
    };
    for (const auto& test : cases) {
        const auto columns = buildColumns(test.fields, 1000);
        ASSERT_EQ(columns.size(), test.expected.size());
        int left = 0;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            EXPECT_EQ(columns[i].field, test.expected[i].first);
            EXPECT_EQ(columns[i].width, test.expected[i].second);
            EXPECT_EQ(columns[i].left, left);
            left += columns[i].width;
        }
    }
}

TEST(PrintColumns, SharesRoundDownAndTheTableFillsTheWidth)
{
    const auto columns = buildColumns({0, 1, 3, 4, 5}, 999);
    EXPECT_EQ(columns[0].width, 49); // 5 % of 999
    EXPECT_EQ(columns.back().left + columns.back().width, 999);
    EXPECT_EQ(columns[0].align, ColumnAlign::Centre);
    EXPECT_EQ(columns[1].align, ColumnAlign::Left);
}

PrintRow row(std::string title, std::string group, std::int32_t priority, bool done = false)
{
    PrintRow result;
    result.item.title = std::move(title);
    result.item.priority = priority;
    result.item.done = done;
    result.group = std::move(group);
    return result;
}

std::vector<std::string> titles(const std::vector<PrintRow>& rows)
{
    std::vector<std::string> result;
    for (const auto& r : rows)
        result.push_back(r.item.title);
    return result;
}

TEST(PrintSort, StableByFieldAndGroupsWithoutCase)
{
    std::vector<PrintRow> rows = {row("b", "work", 1), row("a", "Home", 3), row("c", "home", 1), row("d", "Äpfel", 3)};
    auto byGroup = rows;
    sortRows(byGroup, static_cast<std::int32_t>(Field::Group));
    EXPECT_EQ(titles(byGroup), (std::vector<std::string>{"a", "c", "b", "d"}));

    auto byPriority = rows;
    sortRows(byPriority, static_cast<std::int32_t>(Field::Priority));
    // Smaller values first; equal priorities keep their order.
    EXPECT_EQ(titles(byPriority), (std::vector<std::string>{"b", "c", "a", "d"}));

    auto unknown = rows;
    sortRows(unknown, 42);
    EXPECT_EQ(titles(unknown), titles(rows));
}

TEST(PrintCells, TextsOfTheColumns)
{
    auto open = row("Call Bob", "Work", 3);
    EXPECT_EQ(cellText(open, Field::DueBy), "No 'Due By' date set");
    EXPECT_EQ(cellText(open, Field::Priority), "High");
    EXPECT_EQ(cellText(open, Field::Group), "Work");
    open.item.reminder.dueTime = 1'700'000'000; // 22:13 UTC, 14 November 2023
    EXPECT_EQ(cellText(open, Field::DueBy), "10:13 PM, 11/14/23");
    EXPECT_EQ(pageNumberText(1, 12), "1 of 12");
    EXPECT_EQ(headerText("", "Work"), "Quorvalen - Work");
    EXPECT_EQ(headerText("Mine", "Work"), "Mine");
    EXPECT_EQ(headerText("", ""), "");
}

TEST(PrintPages, ItemsAreNeverSplitAndNoPageIsEmpty)
{
    struct Case
    {
        std::vector<int> heights;
        std::vector<std::size_t> starts;
    };
    // Body from 100 to 1000.
    const std::vector<Case> cases = {
        {{}, {0}},                              // no items: one page with the headers
        {{300, 300, 300}, {0}},                 // ends exactly at the bottom
        {{300, 300, 301, 10}, {0, 2}},          // the third would reach below: it starts a page
        {{5000, 10}, {0, 1}},                   // taller than a page: alone on its page
        {{10, 5000, 10}, {0, 1, 2}},            // and not pushed off the paper after a short one
        {{400, 400, 400, 400, 400}, {0, 2, 4}}, // never an item hanging below the last one
    };
    for (const auto& test : cases)
        EXPECT_EQ(pageStarts(test.heights, 100, 1000), test.starts);
}

TEST(PrintPages, TheOldEstimateIsWrongBothWays)
{
    // Headers make 3 pages out of items the estimate fits on 2; items that fill a page exactly go
    // the other way (the estimate would end in a blank page).
    const std::vector<int> many(9, 200);
    EXPECT_EQ(estimatedPageCount(many, 1000), 2);
    EXPECT_EQ(pageStarts(many, 300, 1000).size(), 3U);
    const std::vector<int> exact(2, 1000);
    EXPECT_EQ(estimatedPageCount(exact, 1000), 3);
    EXPECT_EQ(pageStarts(exact, 0, 1000).size(), 2U);
}

TEST(PrintProgressTexts, PercentAndTimeLeft)
{
    PrintProgress single(1);
    EXPECT_EQ(single.percentText(1), "100 %");
    single.pageDone(5000);
    EXPECT_EQ(single.timeLeftText(), "");

    PrintProgress job(10);
    EXPECT_EQ(job.statusText(1), "Page 1 of 10,  left to end ..");
    job.pageDone(3000);
    EXPECT_EQ(job.percentText(2), "20 %");
    EXPECT_EQ(job.timeLeftText(), "27 seconds");
    PrintProgress slow(30);
    slow.pageDone(5000);
    EXPECT_EQ(slow.timeLeftText(), "\"2 minutes, 25 seconds\"");
    EXPECT_EQ(slow.statusText(2), "Page 2 of 30, \"2 minutes, 25 seconds\" left to end ..");
}

} // namespace
} // namespace quorvalen::print

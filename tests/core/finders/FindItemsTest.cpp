/*
 * Runs the item search with each kind of criteria, text, date range and special condition, and
 * compares what it finds, order included. SetUp makes and opens one small account, and check()
 * runs a table of cases on it. Items come back group by group in stored order, except that a
 * search in any field puts a group's message matches before its title matches. The last test makes
 * accounts of its own in a zone with daylight saving, and there holds today's list to the same day
 * bounds as the search.
 */
#include "core/finders/FindItems.h"

#include <tuple>

#include <gtest/gtest.h>

#include "support/AccountFixture.h"
#include "support/ItemBuilder.h"
#include "support/LocalTime.h"

namespace quorvalen::finders {
namespace {

using test::ItemBuilder;
using test::localTime;
using Titles = std::vector<std::string>;

// The group goes in front because "Report" and "REPORT" live in different groups and ids start
// again at 1 in each. The order is left as found, so the tests pin it too.
Titles titles(const std::vector<FoundItem>& found)
{
    Titles out;
    for (const FoundItem& each : found) {
        out.push_back(each.group + ":" + each.item.title);
    }
    return out;
}

// The tests run with TZ=UTC; the days around 10 May 2024 hold every bound.
class FindItemsTest : public test::AccountFixture
{
protected:
    void SetUp() override
    {
        const Time created = localTime(2024, 5, 1, 12, 0);
        // Due and created times stand at the last second of 9 May, the first and last of 10 May
        // and the first of 11 May, so a bound that is off by one second changes a result.
        // Groceries and Plants have no due date. The word "Report" appears in titles and messages
        // in different cases, which lets the text searches tell the two fields apart.
        makeAccount(
            "Home",
            {{"Work",
              {ItemBuilder()
                   .id(1)
                   .title("Report")
                   .message("Send the Report to Anna")
                   .due(localTime(2024, 5, 10, 0, 0, 0))
                   .created(created),
               ItemBuilder()
                   .id(2)
                   .title("report draft")
                   .message("the report, in small letters")
                   .due(localTime(2024, 5, 10, 23, 59, 59))
                   .created(localTime(2024, 5, 9, 23, 59, 59))
                   .done(),
               ItemBuilder().id(3).title("Groceries").created(localTime(2024, 5, 10, 0, 0, 0)).reminder(),
               ItemBuilder()
                   .id(4)
                   .title("Call")
                   .message("Report numbers")
                   .due(localTime(2024, 5, 11, 0, 0, 0))
                   .created(localTime(2024, 5, 11, 0, 0, 0))}},
             {"Home",
              {ItemBuilder()
                   .id(1)
                   .title("REPORT")
                   .message("nothing here")
                   .due(localTime(2024, 5, 9, 23, 59, 59))
                   .created(localTime(2024, 5, 10, 23, 59, 59))
                   .reminder(),
               ItemBuilder().id(2).title("Plants").message("Water them;\nReport back").created(created).done()}}});
        // A fatal failure in SetUp keeps gtest from running the test body, which relies on an open
        // account.
        ASSERT_EQ(open("Home"), model::OpenResult::Opened);
    }

    struct Case
    {
        const char* name;
        // Takes a TextSearch, a DateSearch or a SpecialCondition, so one table type serves every
        // kind of search.
        FindCriteria criteria;
        Titles expected;
    };

    void check(const std::vector<Case>& cases) const
    {
        for (const Case& each : cases) {
            SCOPED_TRACE(each.name);
            EXPECT_EQ(titles(findItems(*account, each.criteria)), each.expected);
        }
    }
};

// A message matches when it contains the text in the same letter case, even after a line break as
// in Plants. A title matches only as a whole, but in any case. So "report" finds just the draft by
// message, and by title both "Report" and "REPORT" but not "report draft".
TEST_F(FindItemsTest, TextSearches)
{
    check({
        {"message: case counts", TextSearch{"Report", TextField::Message}, {"Work:Report", "Work:Call", "Home:Plants"}},
        {"message: small letters", TextSearch{"report", TextField::Message}, {"Work:report draft"}},
        {"message: empty matches all",
         TextSearch{"", TextField::Message},
         {"Work:Report", "Work:report draft", "Work:Groceries", "Work:Call", "Home:REPORT", "Home:Plants"}},
        {"title: whole, any case", TextSearch{"report", TextField::Title}, {"Work:Report", "Home:REPORT"}},
        {"title: a beginning is not enough", TextSearch{"Report dr", TextField::Title}, {}},
        // Per group the message matches first; an item matching both is listed once.
        {"any field",
         TextSearch{"Report", TextField::AnyField},
         {"Work:Report", "Work:Call", "Home:Plants", "Home:REPORT"}},
        {"nothing found", TextSearch{"absent", TextField::AnyField}, {}},
    });
}

TEST_F(FindItemsTest, TitlesMatchInAnyLetterCaseBeyondAscii)
{
    // The two titles differ only in the umlaut, so folding that dropped it would find both. They
    // are searched straight after being added, with no save or reopening between.
    account->addItem("Home", ItemBuilder().title("Äpfel").build());
    account->addItem("Home", ItemBuilder().title("Apfel").build());
    check({
        {"non-ASCII title", TextSearch{"äPFEL", TextField::Title}, {"Home:Äpfel"}},
        {"ASCII title", TextSearch{"aPFEL", TextField::Title}, {"Home:Apfel"}},
    });
}

TEST_F(FindItemsTest, DateSearchesHaveInclusiveBoundsAndSkipUndatedItems)
{
    const Time dayStart = localTime(2024, 5, 10, 0, 0, 0);
    const Time dayEnd = localTime(2024, 5, 10, 23, 59, 59);
    // These two helpers fix the field, so the rows show only the bounds; nullopt leaves that side
    // open.
    const auto due = [](std::optional<Time> from, std::optional<Time> to) {
        return DateSearch{DateField::DueBy, from, to};
    };
    const auto created = [](std::optional<Time> from, std::optional<Time> to) {
        return DateSearch{DateField::Created, from, to};
    };
    // Moving both bounds inward by a second loses both items of the day, which sit exactly on its
    // first and last second. Without bounds a search by due date still skips the two undated
    // items, while one by creation date returns all six.
    check({
        {"due: one whole day", due(dayStart, dayEnd), {"Work:Report", "Work:report draft"}},
        {"due: bounds one second inside", due(dayStart + 1, dayEnd - 1), {}},
        {"due: earliest only, done included",
         due(dayStart, std::nullopt),
         {"Work:Report", "Work:report draft", "Work:Call"}},
        {"due: latest only", due(std::nullopt, dayStart - 1), {"Home:REPORT"}},
        {"due: no bounds, every dated item",
         due(std::nullopt, std::nullopt),
         {"Work:Report", "Work:report draft", "Work:Call", "Home:REPORT"}},
        {"created: one whole day", created(dayStart, dayEnd), {"Work:Groceries", "Home:REPORT"}},
        {"created: no bounds, every item",
         created(std::nullopt, std::nullopt),
         {"Work:Report", "Work:report draft", "Work:Groceries", "Work:Call", "Home:REPORT", "Home:Plants"}},
    });
}

TEST_F(FindItemsTest, SpecialConditions)
{
    // Done and NotDone split the six items without overlap. The other two conditions cut across
    // that: Plants is done and also has no due date.
    check({
        {"done", SpecialCondition::Done, {"Work:report draft", "Home:Plants"}},
        {"not done, dated or not",
         SpecialCondition::NotDone,
         {"Work:Report", "Work:Groceries", "Work:Call", "Home:REPORT"}},
        {"no due date", SpecialCondition::NoDueDate, {"Work:Groceries", "Home:Plants"}},
        {"reminder", SpecialCondition::HasReminder, {"Work:Groceries", "Home:REPORT"}},
    });
}

using FindItemsDaylightSaving = test::AccountFixture;

// Days of 23 and 25 hours: a day ends at 23:59:59 on the clock, not 24 hours after its midnight.
TEST_F(FindItemsDaylightSaving, ADayEndsAtItsLastLocalSecond)
{
    // The rule is spelled out in POSIX form, so no installed zone data is needed: clocks change on
    // the last Sundays of March and October, in 2021 the 28th and the 31st. It must be set before
    // localTime works out the bounds and stay until the searches are over.
    const test::ScopedTimeZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
    for (const auto& [name, month, day, hours] : {std::tuple{"Spring", 3, 28, 23}, std::tuple{"Autumn", 10, 31, 25}}) {
        SCOPED_TRACE(name);
        const Time start = localTime(2021, month, day, 0, 0, 0);
        const Time end = localTime(2021, month, day, 23, 59, 59);
        // Makes sure the zone took effect: 82799 seconds in spring and 89999 in autumn. An
        // ordinary day has 86399, and with that the checks below would prove nothing.
        ASSERT_EQ(end - start, hours * 3600 - 1);
        // The account is named after the season, so the two rounds do not share one.
        makeAccount(name,
                    {{"Work",
                      {ItemBuilder().id(1).title("first second").due(start),
                       ItemBuilder().id(2).title("last second").due(end),
                       ItemBuilder().id(3).title("next day").due(end + 1)}}});
        ASSERT_EQ(open(name), model::OpenResult::Opened);
        const Titles wanted{"Work:first second", "Work:last second"};
        // "Now" is 01:00, before the clock changes. An end found by adding 24 hours to midnight
        // would take in "next day" in spring and miss "last second" in autumn.
        EXPECT_EQ(titles(thingsToDoToday(*account, start + 3600)), wanted);
        EXPECT_EQ(titles(findItems(*account, DateSearch{DateField::DueBy, start, end})), wanted);
    }
}

} // namespace
} // namespace quorvalen::finders

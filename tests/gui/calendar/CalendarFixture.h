/*
 * The fixture opens a "Home" account whose tasks fall due on chosen days, two of them one second
 * apart on either side of midnight. Derived fixtures call its SetUp first and then give
 * recordingHost to the calendar under test. What the calendar opens through that host ends up in
 * details and newItems, in the order of the calls, for the tests to compare.
 */
#pragma once

#include <string>
#include <vector>

#include <QDate>

#include "core/finders/CalendarMonth.h"
#include "gui/calendar/CalendarHost.h"
#include "support/AccountFixture.h"
#include "support/ItemBuilder.h"

namespace quorvalen::gui::test {

// The tests run with TZ=UTC; the fixture's clock stands on Sunday 13 September 2020.
inline constexpr Time LastSecondOf14March2000 = 953078399;
inline constexpr Time MidnightOf15March2000 = 953078400;
inline constexpr Time NoonOf29February2000 = 951825600;
inline constexpr Time NoonOf20September2020 = 1600603200;

// An open account with items on a few days, and a host that records what the calendar's days open.
class CalendarFixture : public quorvalen::test::AccountFixture
{
protected:
    struct Opened
    {
        QDate date;
        std::vector<std::string> items; // "group:title"
        // Lets a test compare a whole vector of records, dates and titles together, in one
        // expectation.
        bool operator==(const Opened&) const = default;
    };

    void SetUp() override
    {
        using quorvalen::test::ItemBuilder;
        makeAccount("Home",
                    {{"Work",
                      {ItemBuilder().title("late").due(LastSecondOf14March2000),
                       ItemBuilder().title("leap").due(NoonOf29February2000),
                       ItemBuilder().title("this month").due(NoonOf20September2020)}},
                     {"Home", {ItemBuilder().title("midnight").due(MidnightOf15March2000)}}});
        ASSERT_EQ(open("Home"), model::OpenResult::Opened);
    }

    CalendarHost recordingHost()
    {
        CalendarHost host;
        // Both callbacks capture this and write into the fixture's members, so a calendar holding
        // the host must not call it after the fixture is gone.
        host.openDayDetails = [this](QDate date, const std::vector<finders::FoundItem>& items) {
            Opened opened{date, {}};
            for (const finders::FoundItem& found : items) {
                opened.items.push_back(found.group + ":" + found.item.title);
            }
            details.push_back(opened);
        };
        host.newItemOn = [this](QDate date) {
            newItems.push_back(date);
        };
        return host;
    }

    std::vector<Opened> details;
    std::vector<QDate> newItems;
};

} // namespace quorvalen::gui::test

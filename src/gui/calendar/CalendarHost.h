#pragma once

#include <functional>
#include <vector>

#include <QDate>

#include "core/finders/DueItems.h"

namespace quorvalen::gui {

// What a day of the calendar leads to; the windows it opens belong to the program around it.
struct CalendarHost
{
    // The list of a day's items with their groups.
    std::function<void(QDate, const std::vector<finders::FoundItem>&)> openDayDetails;
    // A new item due on the day at 00:00.
    std::function<void(QDate)> newItemOn;
};

} // namespace quorvalen::gui

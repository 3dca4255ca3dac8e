#pragma once

#include <string>
#include <vector>

#include "core/base/Types.h"

namespace quorvalen::reminders {

// One entry of the reminder dialog's snooze list: a span from the moment Snooze is pressed, or
// a fixed moment before the item is due.
struct SnoozeChoice
{
    std::string text;
    bool absolute = false;
    Time seconds = 0; // relative entries
    Time moment = 0;  // absolute entries

    // When the reminder comes back if this entry is chosen at `pressed`.
    [[nodiscard]] Time snoozeUntil(Time pressed) const { return absolute ? moment : pressed + seconds; }
};

// The list in its fixed order; the "Before Start" entries only while their moment lies strictly
// after the dialog opened.
std::vector<SnoozeChoice> snoozeChoices(Time dueTime, Time opened);

} // namespace quorvalen::reminders

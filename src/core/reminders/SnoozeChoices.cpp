/*
 * Offers six fixed spans, then up to two moments counted back from the due time.
 */
#include "core/reminders/SnoozeChoices.h"

namespace quorvalen::reminders {

std::vector<SnoozeChoice> snoozeChoices(Time dueTime, Time opened)
{
    std::vector<SnoozeChoice> choices = {
        {"5 Minutes", false, 300, 0},
        {"15 Minutes", false, 900, 0},
        {"30 Minutes", false, 1800, 0},
        {"1 Hour", false, 3600, 0},
        {"1 Day", false, 86400, 0},
        {"2 Days", false, 172800, 0},
    };
    const Time fiveBefore = dueTime - 300;
    const Time fifteenBefore = dueTime - 900;
    // For an item due at 10000 in a dialog opened at 9400, 9700 lies ahead but 9100 has passed, so
    // only the 5-minute entry is added.
    if (fiveBefore > opened) {
        if (fifteenBefore > opened) {
            choices.push_back({"15 Minutes Before Start", true, 0, fifteenBefore});
        }
        choices.push_back({"5 Minutes Before Start", true, 0, fiveBefore});
    }
    return choices;
}

} // namespace quorvalen::reminders

/*
 * Selects to-do items by due time: the unfinished ones due by the end of the local day, their
 * number, and a month's items split by day. Day edges come from LocalTime, so days on which the
 * clocks change keep their real length. Today's list asks each group's query while the count tests
 * the items itself, so a change to one condition must be made in both. If an edge cannot be
 * computed, the result is empty or 0.
 */
#include "core/finders/DueItems.h"

#include <optional>

#include "core/base/LocalTime.h"
#include "core/finders/CalendarMonth.h"
#include "core/model/ToDoAccount.h"
#include "core/model/ToDoGroup.h"

namespace quorvalen::finders {

namespace {

// Appends to out. The two lists filled by itemsDue are read in parallel: names[i] is the group of
// items[i].
void collect(const model::CToDoAccount& account,
             std::optional<Time> from,
             std::optional<Time> to,
             std::optional<bool> done,
             std::vector<FoundItem>& out)
{
    std::vector<model::CToDoItem> items;
    std::vector<std::string> names;
    account.itemsDue(from, to, items, names, done);
    out.reserve(out.size() + items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        out.push_back({std::move(names[i]), std::move(items[i])});
    }
}

// The end of the local day of now: its last second, which is 23:59:59 unless the clocks change.
std::optional<Time> endOfDay(Time now)
{
    const std::optional<LocalDateTime> today = localDateTime(now);
    if (!today) {
        return std::nullopt;
    }
    return endOfLocalDay(today->year, today->month, today->day);
}

} // namespace

std::vector<FoundItem> thingsToDoToday(const model::CToDoAccount& account, Time now)
{
    std::vector<const model::CToDoGroup*> groups;
    for (const model::CToDoGroup& group : account.groups()) {
        groups.push_back(&group);
    }
    return thingsToDoToday(groups, now);
}

std::vector<FoundItem> thingsToDoToday(std::span<const model::CToDoGroup* const> groups, Time now)
{
    std::vector<FoundItem> found;
    const std::optional<Time> end = endOfDay(now);
    if (!end) {
        return found;
    }
    // Shared by all rounds and moved from in the inner loop, so this counts on queryByDueTime
    // replacing the previous group's contents.
    std::vector<model::CToDoItem> items;
    for (const model::CToDoGroup* group : groups) {
        // No lower bound: what was due on earlier days and is still not done belongs here too.
        group->queryByDueTime(std::nullopt, end, false, items, false);
        for (model::CToDoItem& item : items) {
            found.push_back({group->name(), std::move(item)});
        }
    }
    return found;
}

std::size_t countDueToday(const model::CToDoAccount& account, Time now)
{
    const std::optional<Time> end = endOfDay(now);
    std::size_t count = 0;
    for (const model::CToDoGroup& group : account.groups()) {
        for (const model::CToDoItem& item : group.items()) {
            // end is tested first because it is dereferenced last; without it nothing counts. The
            // comparison includes *end, the day's last second.
            count += end && item.hasDueDate() && !item.done && item.reminder.dueTime <= *end ? 1 : 0;
        }
    }
    return count;
}

std::array<std::vector<FoundItem>, 31> itemsOfMonth(const model::CToDoAccount& account, int year, int month)
{
    std::array<std::vector<FoundItem>, 31> days;
    const int length = daysInMonth(year, month);
    const std::optional<Time> first = startOfLocalDay(year, month, 1);
    const std::optional<Time> last = endOfLocalDay(year, month, length);
    // A length of 0 does no harm in the call above: noonOf sees day 0 come back as another date
    // and yields nothing.
    if (length == 0 || !first || !last) {
        return days;
    }
    std::vector<FoundItem> inMonth;
    collect(account, first, last, std::nullopt, inMonth);
    for (FoundItem& found : inMonth) {
        const std::optional<LocalDateTime> due = localDateTime(found.item.reminder.dueTime);
        // Keeps the index within the month: day 31 goes to index 30, which stays empty in a 30-day
        // month.
        if (due && due->day >= 1 && due->day <= length) {
            days[static_cast<std::size_t>(due->day - 1)].push_back(std::move(found));
        }
    }
    return days;
}

} // namespace quorvalen::finders

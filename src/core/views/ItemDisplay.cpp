/*
 * Derives display strings, an icon choice and a row order from item records without changing them.
 * The functions keep no state between calls, and the current time is passed in where it matters.
 * Both date texts check for a due date before formatting one, and the group summary counts late
 * items through the same overdue test that callers can use for a single item.
 */
#include "core/views/ItemDisplay.h"

#include <algorithm>
#include <array>

#include "core/base/Text.h"
#include "core/views/ItemSheetRules.h"
#include "core/views/TimeFormat.h"

namespace quorvalen::views {

// A shown note outranks quick list membership, so an item with both gets a note icon; the reminder
// flag only picks the variant within the chosen kind.
ItemIcon itemIcon(const model::CToDoItem* item)
{
    if (item == nullptr) {
        return ItemIcon::Plain;
    }
    const bool reminder = item->reminder.enabled;
    if (item->noteShown) {
        return reminder ? ItemIcon::NoteShownReminder : ItemIcon::NoteShown;
    }
    if (item->inQuickList) {
        return reminder ? ItemIcon::QuickListReminder : ItemIcon::QuickList;
    }
    return reminder ? ItemIcon::Reminder : ItemIcon::Plain;
}

std::string listMessageText(const std::string& message)
{
    constexpr std::size_t MaxCharacters = 255;
    const std::string text = displayText(message);
    std::string out;
    // A UTF-8 character takes at most four bytes, so this bounds the output without reserving for
    // a very long message.
    out.reserve(std::min(text.size(), MaxCharacters * 4));
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Bytes of the form 10xxxxxx continue a character and are not counted. The loop stops at
        // the lead byte of character 256, so character 255 keeps all its bytes.
        const bool startsCharacter = (static_cast<unsigned char>(c) & 0xC0U) != 0x80;
        if (startsCharacter && ++characters > MaxCharacters) {
            break;
        }
        out += (c == '\t' || c == '\r' || c == '\n') ? ' ' : c;
    }
    return out;
}

std::string listDateText(const model::CToDoItem& item)
{
    if (!item.hasDueDate()) {
        return std::string(NoDueDateText);
    }
    // Items due at midnight are due on a day; the others at a time the user chose.
    const bool timed = hasTimeOfDay(item.reminder.dueTime);
    return formatLocalTime(item.reminder.dueTime, timed ? LongDateTimeFormat : LongDateFormat);
}

std::string searchHeading(std::string_view text, std::size_t found)
{
    const std::string quoted = "\"" + std::string(text) + "\"";
    if (found == 0) {
        return "No items found for " + quoted;
    }
    return std::to_string(found) + (found == 1 ? " item" : " items") + " found for " + quoted;
}

std::string dueByText(const model::CToDoItem& item)
{
    return item.hasDueDate() ? formatLocalTime(item.reminder.dueTime, DueByFormat) : std::string(NoDueDateText);
}

bool isOverdue(const model::CToDoItem& item, Time now)
{
    // The comparison is strict: an item due exactly at now is not yet overdue.
    return !item.done && item.hasDueDate() && item.reminder.dueTime < now;
}

std::string groupSummary(const std::vector<model::CToDoItem>& items, Time now)
{
    if (items.empty()) {
        return "No items";
    }
    const auto done = std::count_if(items.begin(), items.end(), [](const model::CToDoItem& item) { return item.done; });
    // Done items are never overdue, so the two counts never share an item.
    const auto overdue =
        std::count_if(items.begin(), items.end(), [now](const model::CToDoItem& item) { return isOverdue(item, now); });
    std::string text = std::to_string(items.size()) + (items.size() == 1 ? " item" : " items");
    if (done > 0) {
        text += ", " + std::to_string(done) + " done";
    }
    if (overdue > 0) {
        text += ", " + std::to_string(overdue) + " overdue";
    }
    return text;
}

std::string reminderText(const model::CToDoItem& item)
{
    static constexpr std::array<std::string_view, 4> Periods = {"day", "week", "month", "year"};
    std::string text = item.reminder.enabled ? "Yes" : "No";
    const std::int32_t repeat = item.reminder.repeat;
    // Repeat kinds start at 1 and the array at 0: 2 picks index 1, "week". Other values add no
    // phrase and never reach the array.
    if (repeat >= 1 && repeat <= 4) {
        text += ".  Remind me once a ";
        text += Periods[static_cast<std::size_t>(repeat - 1)];
    }
    return text;
}

// Equal keys give false both ways round, as the strict weak ordering of std::sort requires.
bool listRowBefore(ListColumn column, const model::CToDoItem& a, const model::CToDoItem& b)
{
    switch (column) {
    case ListColumn::Name:
        return a.title < b.title;
    case ListColumn::Message:
        return a.message < b.message;
    case ListColumn::Date:
        return a.reminder.dueTime < b.reminder.dueTime;
    case ListColumn::Priority:
        // Reversed compared with the other columns, so larger values come first.
        return static_cast<std::uint32_t>(a.priority) > static_cast<std::uint32_t>(b.priority);
    }
    return false;
}

} // namespace quorvalen::views

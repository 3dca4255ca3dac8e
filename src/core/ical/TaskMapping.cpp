#include "core/ical/TaskMapping.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "core/base/Text.h"

namespace quorvalen::ical {

namespace {

using model::Priority;

// Group files keep times in 32 bits, read back as unsigned.
constexpr Time LatestStorableTime = 0xFFFFFFFF;

// Takes the hash so far, so several texts can be chained into one value. The cast to unsigned char
// keeps bytes above 0x7F from being sign-extended into the upper bits. Changing the result would
// change the UID of every exported item.
std::uint64_t fnv1a(std::string_view text, std::uint64_t hash)
{
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

// Item messages keep Windows line breaks; calendar text uses single line feeds.
std::string toLineFeeds(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only the first half of a CR LF pair is dropped; a lone CR stays.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            continue;
        }
        out += text[i];
    }
    return out;
}

std::string toStoredBreaks(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A line feed that already has its CR is left alone, so text with Windows breaks passes
        // through unchanged.
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) {
            out += '\r';
        }
        out += text[i];
    }
    return out;
}

bool storable(Time time)
{
    // 0 is refused because it means "not set"; a later time than the limit would lose its high
    // bits in the file.
    return time > 0 && time <= LatestStorableTime;
}

} // namespace

std::int32_t itemPriority(std::int32_t todoPriority)
{
    if (todoPriority >= 1 && todoPriority <= 4) {
        return static_cast<std::int32_t>(Priority::High);
    }
    if (todoPriority == 5) {
        return static_cast<std::int32_t>(Priority::Normal);
    }
    if (todoPriority >= 6 && todoPriority <= 9) {
        return static_cast<std::int32_t>(Priority::Low);
    }
    return static_cast<std::int32_t>(Priority::None);
}

std::int32_t todoPriority(std::int32_t itemPriority)
{
    switch (static_cast<Priority>(itemPriority)) {
    case Priority::High:
        return 1;
    case Priority::Low:
        return 9;
    // Priority::None ends here too, so such an item comes back from a calendar file as Normal.
    default:
        return 5;
    }
}

std::string stableUid(std::string_view account, std::string_view group, const model::CToDoItem& item)
{
    std::uint64_t hash = fnv1a(account, 0xcbf29ce484222325ULL);
    hash = fnv1a(std::string_view("\0", 1), hash); // keeps "ab"+"c" apart from "a"+"bc"
    hash = fnv1a(group, hash);
    char uid[96];
    // At most 58 characters: 16 hex digits, 10 for the id, 20 for the time and 12 of fixed text.
    std::snprintf(uid,
                  sizeof uid,
                  "%016llx-%u-%lld@quorvalen",
                  static_cast<unsigned long long>(hash),
                  item.id,
                  static_cast<long long>(item.created));
    return uid;
}

VTodo todoFromItem(std::string_view account, std::string_view group, const model::CToDoItem& item, Time now)
{
    VTodo todo;
    todo.uid = stableUid(account, group, item);
    // Calendar files are UTF-8; texts of older files are Windows-1252.
    todo.summary = displayText(item.title);
    todo.description = toLineFeeds(displayText(item.message));
    todo.priority = todoPriority(item.priority);
    todo.completed = item.done;
    todo.dtstamp = now;
    if (item.hasDueDate()) {
        todo.due = item.reminder.dueTime;
        if (item.reminder.enabled) {
            // A lead of 600 before a due time of 10000 gives an alarm at 9400.
            todo.alarm = VAlarm{item.reminder.dueTime - item.reminder.lead, item.reminder.playSound};
        }
    }
    return todo;
}

model::CToDoItem itemFromTodo(const VTodo& todo, const model::CToDoItem& fresh)
{
    model::CToDoItem item = fresh;
    item.title = todo.summary;
    item.message = toStoredBreaks(todo.description);
    item.priority = itemPriority(todo.priority);
    item.done = todo.completed;
    // Cleared first, so that nothing in the fresh item's reminder survives when the to-do has no
    // usable time.
    item.reminder.enabled = false;
    item.reminder.lead = 0;
    item.reminder.repeat = 0;
    item.reminder.dueTime = 0;
    if (todo.due && storable(*todo.due)) {
        item.reminder.dueTime = *todo.due;
    } else if (todo.alarm && storable(todo.alarm->at)) {
        item.reminder.dueTime = todo.alarm->at;
    }
    if (todo.alarm && item.hasDueDate()) {
        item.reminder.enabled = true;
        item.reminder.playSound = todo.alarm->audio;
        item.reminder.displayMessage = true;
        item.reminder.email = false;
        item.reminder.showNote = false;
        // An alarm after the due time cannot be a lead; it reminds at the due time.
        const Time lead = item.reminder.dueTime - todo.alarm->at;
        // Due at 10000 with an alarm at 9400 gives a lead of 600. The limit is applied in 64 bits,
        // before the cast could cut the value.
        item.reminder.lead =
            lead <= 0 ? 0 : static_cast<TimeSpan>(std::min<Time>(lead, std::numeric_limits<TimeSpan>::max()));
    }
    return item;
}

} // namespace quorvalen::ical

#include "core/ical/TaskMapping.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <limits>
#include <vector>

#include "core/base/LocalTime.h"
#include "core/base/Text.h"

namespace quorvalen::ical {

namespace {

using model::Priority;

// Group files keep times in 32 bits, read back as unsigned.
constexpr Time LatestStorableTime = 0xFFFFFFFF;

// The running hash is passed in, so several texts can be chained into one value. The cast keeps
// bytes above 0x7F from being sign-extended, which would make the result depend on whether char is
// signed; the multiplication wraps at 64 bits by design of the hash.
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
        // Only a carriage return directly before a line feed is dropped; a lone one stays in the
        // text.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            continue;
        }
        out += text[i];
    }
    return out;
}

// Adds a carriage return only where the line feed has none before it, so text that already has
// Windows breaks is not doubled: "a\nb\r\nc" becomes "a\r\nb\r\nc".
std::string toStoredBreaks(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) {
            out += '\r';
        }
        out += text[i];
    }
    return out;
}

// Zero is refused as well, since a due time of 0 stands for no due date in itemFromTodo.
bool storable(Time time)
{
    return time > 0 && time <= LatestStorableTime;
}

bool representableRepeat(std::int32_t repeat)
{
    return repeat >= 0 && repeat <= static_cast<std::int32_t>(model::RepeatKind::Year);
}

bool alarmCarried(const model::CToDoItem& item)
{
    return item.hasDueDate() && item.reminder.enabled;
}

// The own property's value: space-separated KEY=VALUE words, characters no calendar escapes.
void addWord(std::string& out, char key, std::string_view value)
{
    if (!out.empty()) {
        out += ' ';
    }
    out += key;
    out += '=';
    out += value;
}

// Eight digits and the closing NUL fill the buffer. The reader takes a colour only with exactly
// eight digits, so the leading zeros matter.
std::string hexWord(std::uint32_t value)
{
    char text[9];
    std::snprintf(text, sizeof text, "%08X", value);
    return text;
}

// The whole text must be one number in range: "12x", " 12", "+12" and an empty text fail. After a
// failure out may still have been changed ("12x" leaves 12), so use it only when the result is
// true.
template <typename Number>
bool readNumber(std::string_view text, Number& out, int base = 10)
{
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out, base);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

std::optional<LogFont> fontFromHex(std::string_view hex)
{
    if (hex.size() != LogFont::RecordSize * 2) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(LogFont::RecordSize);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (!readNumber(hex.substr(i * 2, 2), bytes[i], 16)) {
            return std::nullopt;
        }
    }
    return LogFont::fromBytes(bytes);
}

std::optional<Rect> rectFromWord(std::string_view text)
{
    Rect rect;
    std::int32_t* parts[] = {&rect.left, &rect.top, &rect.right, &rect.bottom};
    for (std::size_t i = 0; i < 4; ++i) {
        const std::size_t dot = i < 3 ? text.find('.') : text.size();
        if (dot == std::string_view::npos || !readNumber(text.substr(0, dot), *parts[i])) {
            return std::nullopt;
        }
        // After the last part dot is the size of the text, and dot + 1 would run past its end.
        text.remove_prefix(std::min(dot + 1, text.size()));
    }
    return rect;
}

// Sets what the own property holds; unknown or damaged words leave their field as it was, so a
// newer version's words do no harm.
void applyOwnWord(char key, std::string_view value, model::CToDoItem& item)
{
    bool flag = value == "1";
    const bool isFlag = value == "0" || value == "1";
    std::uint32_t colour = 0;
    std::int32_t number = 0;
    switch (key) {
    case 'M':
        item.reminder.displayMessage = isFlag ? flag : item.reminder.displayMessage;
        break;
    case 'E':
        item.reminder.email = isFlag ? flag : item.reminder.email;
        break;
    case 'N':
        item.reminder.showNote = isFlag ? flag : item.reminder.showNote;
        break;
    case 'S':
        item.reminder.playSound = isFlag ? flag : item.reminder.playSound;
        break;
    case 'L':
        if (readNumber(value, number) && number >= 0) {
            item.reminder.lead = number;
        }
        break;
    case 'R':
        // No range check here: this word exists to carry the repeats that lie outside RepeatKind.
        if (readNumber(value, number)) {
            item.reminder.repeat = number;
        }
        break;
    case 'B':
        if (value.size() == 8 && readNumber(value, colour, 16)) {
            item.backgroundColour = colour;
        }
        break;
    case 'T':
        if (value.size() == 8 && readNumber(value, colour, 16)) {
            item.textColour = colour;
        }
        break;
    case 'O':
        item.alwaysOnTop = isFlag ? flag : item.alwaysOnTop;
        break;
    case 'Q':
        item.inQuickList = isFlag ? flag : item.inQuickList;
        break;
    case 'W':
        item.noteShown = isFlag ? flag : item.noteShown;
        break;
    case 'P':
        item.noteRect = rectFromWord(value).value_or(item.noteRect);
        break;
    case 'F':
        item.noteFont = fontFromHex(value).value_or(item.noteFont);
        break;
    default:
        break;
    }
}

// Our property says every own field: a word it lacks stands for a plain item's value. Without the
// property (another program's task) nothing is said and nothing changes.
void applyOwnFields(std::string_view text, model::CToDoItem& item)
{
    if (text.empty()) {
        return;
    }
    const model::CToDoItem plain;
    // The repeat is not reset with the others: itemFromTodo has just taken it from the to-do, and
    // only an R word may replace it.
    item.reminder.displayMessage = plain.reminder.displayMessage;
    item.reminder.email = plain.reminder.email;
    item.reminder.showNote = plain.reminder.showNote;
    item.reminder.playSound = plain.reminder.playSound; // an alarm says otherwise after this
    item.reminder.lead = plain.reminder.lead;
    item.backgroundColour = plain.backgroundColour;
    item.textColour = plain.textColour;
    item.alwaysOnTop = plain.alwaysOnTop;
    item.inQuickList = plain.inQuickList;
    item.noteShown = plain.noteShown;
    item.noteRect = plain.noteRect;
    item.noteFont = plain.noteFont;
    while (!text.empty()) {
        const std::size_t space = text.find(' ');
        const std::string_view word = text.substr(0, space);
        // Other shapes are skipped, also the empty word between two spaces. "V=1" gets through but
        // has no case in applyOwnWord; its use is that the text is never empty. If a key occurs
        // twice, the later valid word wins.
        if (word.size() >= 2 && word[1] == '=') {
            applyOwnWord(word[0], word.substr(2), item);
        }
        text.remove_prefix(space == std::string_view::npos ? text.size() : space + 1);
    }
}

std::string trimmedEnds(std::string_view text)
{
    constexpr std::string_view Blank = " \t\r\n";
    const std::size_t first = text.find_first_not_of(Blank);
    if (first == std::string_view::npos) {
        return {};
    }
    // Once a first character is found, a last one exists too. For "  a b \n" they are at 2 and 4,
    // which gives a length of 3.
    return std::string(text.substr(first, text.find_last_not_of(Blank) - first + 1));
}

} // namespace

// Several priorities fall together, so the way back does not restore the number: 3 becomes High,
// and High is written as 1.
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
    case Priority::Normal:
        return 5;
    default:
        return 0;
    }
}

// The answer depends on the local time zone, and a time that cannot be converted counts as not
// all-day. An ordinary due time that falls on 23:59:59 is taken for a whole day too.
bool isAllDay(Time due)
{
    const std::optional<LocalDateTime> local = localDateTime(due);
    return local && local->hour == 23 && local->minute == 59 && local->second == 59;
}

// The words left out are read back as the defaults of the program that reads them. Changing a
// default of CToDoItem therefore changes the meaning of properties already written.
std::string ownFields(const model::CToDoItem& item)
{
    // A word is written only where the item differs from a plain item, which keeps the property
    // short (a first upload of a thousand tasks is sent and parsed whole); "V=1" marks it present.
    const model::CToDoItem plain;
    const model::CReminderSpec& reminder = item.reminder;
    const auto flag = [](bool on) {
        return on ? "1" : "0";
    };
    std::string out = "V=1";
    if (reminder.displayMessage != plain.reminder.displayMessage) {
        addWord(out, 'M', flag(reminder.displayMessage));
    }
    if (reminder.email != plain.reminder.email) {
        addWord(out, 'E', flag(reminder.email));
    }
    if (reminder.showNote != plain.reminder.showNote) {
        addWord(out, 'N', flag(reminder.showNote));
    }
    if (!alarmCarried(item) && reminder.playSound != plain.reminder.playSound) {
        addWord(out, 'S', flag(reminder.playSound));
    }
    if (!alarmCarried(item) && reminder.lead != plain.reminder.lead) {
        addWord(out, 'L', std::to_string(reminder.lead));
    }
    if (!representableRepeat(reminder.repeat)) {
        addWord(out, 'R', std::to_string(reminder.repeat));
    }
    if (item.backgroundColour != plain.backgroundColour) {
        addWord(out, 'B', hexWord(item.backgroundColour));
    }
    if (item.textColour != plain.textColour) {
        addWord(out, 'T', hexWord(item.textColour));
    }
    if (item.alwaysOnTop != plain.alwaysOnTop) {
        addWord(out, 'O', flag(item.alwaysOnTop));
    }
    if (item.inQuickList != plain.inQuickList) {
        addWord(out, 'Q', flag(item.inQuickList));
    }
    if (item.noteShown != plain.noteShown) {
        addWord(out, 'W', flag(item.noteShown));
    }
    if (const Rect& r = item.noteRect; r != plain.noteRect) {
        addWord(out,
                'P',
                std::to_string(r.left) + "." + std::to_string(r.top) + "." + std::to_string(r.right) + "."
                    + std::to_string(r.bottom));
    }
    if (item.noteFont != plain.noteFont) {
        std::string font;
        // Two digits a byte, with leading zeros, because fontFromHex checks the exact length and
        // cuts the text into pairs.
        for (const std::uint8_t byte : item.noteFont.toBytes()) {
            char pair[3];
            std::snprintf(pair, sizeof pair, "%02X", byte);
            font += pair;
        }
        addWord(out, 'F', font);
    }
    return out;
}

std::string comparableText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            continue; // a line break is a line feed; a bare carriage return is dropped
        } else {
            out += text[i];
        }
    }
    return trimmedEnds(out);
}

// The formatted text has at most 58 characters, well within the buffer. Changing the hash, the
// separator or the format gives items already exported a new UID, and so does another account or
// group name.
std::string stableUid(std::string_view account, std::string_view group, const model::CToDoItem& item)
{
    std::uint64_t hash = fnv1a(account, 0xcbf29ce484222325ULL);
    // The length has to be given: a view made from the literal alone would end at the NUL and be
    // empty.
    hash = fnv1a(std::string_view("\0", 1), hash); // keeps "ab"+"c" apart from "a"+"bc"
    hash = fnv1a(group, hash);
    char uid[96];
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
        todo.dueAllDay = isAllDay(item.reminder.dueTime);
        if (item.reminder.enabled) {
            // The alarm holds a point in time, not the lead: due at 10:00 with a lead of 15
            // minutes gives 9:45. itemFromTodo subtracts again to get the lead back.
            todo.alarm = VAlarm{item.reminder.dueTime - item.reminder.lead, item.reminder.playSound};
        }
    }
    if (representableRepeat(item.reminder.repeat)) {
        todo.repeat = item.reminder.repeat;
    }
    todo.own = ownFields(item);
    return todo;
}

// The order matters. The own words may replace the repeat set from the to-do, and the alarm comes
// after them because its lead and sound take precedence over theirs.
model::CToDoItem itemFromTodo(const VTodo& todo, const model::CToDoItem& fresh)
{
    model::CToDoItem item = fresh;
    item.title = todo.summary;
    item.message = toStoredBreaks(todo.description);
    item.priority = itemPriority(todo.priority);
    item.done = todo.completed;
    // Lead and sound stay unless the alarm or our own property says otherwise.
    item.reminder.enabled = false;
    item.reminder.repeat = todo.repeat;
    // Cleared so that a due date of the fresh item cannot show through when the to-do has none.
    item.reminder.dueTime = 0;
    applyOwnFields(todo.own, item);
    // A due time outside the storable range is treated like a missing one, so the alarm's time may
    // take its place.
    if (todo.due && storable(*todo.due)) {
        item.reminder.dueTime = *todo.due;
    } else if (todo.alarm && storable(todo.alarm->at)) {
        item.reminder.dueTime = todo.alarm->at;
    }
    if (todo.alarm && item.hasDueDate()) {
        item.reminder.enabled = true;
        item.reminder.playSound = todo.alarm->audio;
        // An alarm after the due time cannot be a lead; it reminds at the due time.
        const Time lead = item.reminder.dueTime - todo.alarm->at;
        // Due at 1000 with the alarm at 400 gives a lead of 600; an alarm at 1200 gives -200 and
        // so 0. A lead too long for TimeSpan is cut to its maximum.
        item.reminder.lead =
            lead <= 0 ? 0 : static_cast<TimeSpan>(std::min<Time>(lead, std::numeric_limits<TimeSpan>::max()));
    }
    return item;
}

model::CToDoItem newItemFromTodo(const VTodo& todo, const model::CToDoItem& fresh)
{
    model::CToDoItem item = itemFromTodo(todo, fresh);
    if (todo.own.empty()) {
        // Another program's task: its alarm is a calendar alarm, never an e-mail or a note
        // because of this device's defaults for new items.
        item.reminder.displayMessage = true;
        item.reminder.email = false;
        item.reminder.showNote = false;
    }
    return item;
}

// Both sides become items first, starting from the same default item, so what an item cannot hold
// makes no difference. The uid and dtstamp play no part: a new stamp alone gives 0.
unsigned changedFields(const VTodo& before, const VTodo& after)
{
    const model::CToDoItem a = itemFromTodo(before, model::CToDoItem{});
    const model::CToDoItem b = itemFromTodo(after, model::CToDoItem{});
    const model::CReminderSpec& ra = a.reminder;
    const model::CReminderSpec& rb = b.reminder;
    unsigned changed = 0;
    changed |= comparableText(a.title) != comparableText(b.title) ? SummaryField : 0U;
    changed |= comparableText(a.message) != comparableText(b.message) ? DescriptionField : 0U;
    changed |= a.priority != b.priority ? PriorityField : 0U;
    changed |= a.done != b.done ? DoneField : 0U;
    changed |= ra.dueTime != rb.dueTime ? DueField : 0U;
    // With the reminder off on both sides lead and sound are not compared here; ownFields writes
    // them then, so they show up as OwnField.
    const bool alarmSame =
        ra.enabled == rb.enabled && (!ra.enabled || (ra.lead == rb.lead && ra.playSound == rb.playSound));
    changed |= alarmSame ? 0U : AlarmField;
    changed |= before.repeat != after.repeat ? RepeatField : 0U;
    // Compared as raw text, so the same words in another order count as a change.
    changed |= before.own != after.own ? OwnField : 0U;
    return changed;
}

} // namespace quorvalen::ical

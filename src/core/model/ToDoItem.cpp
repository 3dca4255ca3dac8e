/*
 * Writes and reads the stored record of an item and decides which of two items comes first in a
 * sorted list. The two serialize overloads must handle the same fields in the same sequence,
 * because each read simply takes what follows the previous one. The format tag settles whether the
 * last flag is part of the record, and it travels on to the reminder. The ordering functions share
 * two helpers whose sign is the reverse of std::string::compare.
 */
#include "core/model/ToDoItem.h"

#include "core/model/Archive.h"
#include "core/model/FontEx.h"
#include "core/model/FormatTags.h"
#include "core/settings/AppSettings.h"

namespace quorvalen::model {

namespace {

// Needs only operator<, and values where neither is less count as equivalent: (2, 5) gives 1, (5,
// 2) gives -1.
template <typename T>
int orderSmallerFirst(const T& a, const T& b)
{
    if (a < b) {
        return 1;
    }
    return b < a ? -1 : 0;
}

// Texts compare as unsigned bytes, which std::string's char_traits<char> already does.
int orderBytes(const std::string& a, const std::string& b)
{
    // A negative result means a sorts first, hence the flipped sign. Upper case precedes lower
    // case: "B" (0x42) comes before "a" (0x61).
    const int result = a.compare(b);
    return result < 0 ? 1 : (result > 0 ? -1 : 0);
}

} // namespace

NoteDefaults noteDefaultsFrom(settings::CAppSettings& settings)
{
    const settings::NoteColours colours = settings.noteColours();
    return {colours.background, colours.text, settings.get<settings::Setting::NoteFont>()};
}

CToDoItem::CToDoItem(const NoteDefaults& look, Time createdAt)
    : created(createdAt)
    , backgroundColour(look.background)
    , textColour(look.text)
    , noteFont(look.font)
{}

CToDoItem::CToDoItem(const NoteDefaults& look, Time createdAt, Time dueTime, std::int32_t priorityValue)
    : CToDoItem(look, createdAt)
{
    // Set in the body because a delegating constructor can't have further member initialisers.
    priority = priorityValue;
    reminder.dueTime = dueTime;
}

void CToDoItem::serialize(ArchiveWriter& archive, std::string_view formatTag) const
{
    archive.writeDword(id);
    archive.writeTime(created);
    archive.writeLong(priority);
    archive.writeText(title);
    archive.writeText(message);
    archive.writeFlag(inQuickList);
    archive.writeFlag(noteShown);
    archive.writeRect(noteRect);
    archive.writeDword(backgroundColour);
    archive.writeDword(textColour);
    CFontEx::serialize(archive, noteFont);
    archive.writeFlag(done);
    reminder.serialize(archive, formatTag);
    if (isCurrentFormat(formatTag)) {
        archive.writeFlag(alwaysOnTop);
    }
}

void CToDoItem::serialize(ArchiveReader& archive, std::string_view formatTag)
{
    id = archive.readDword();
    created = archive.readTime();
    priority = archive.readLong();
    title = archive.readText();
    message = archive.readText();
    inQuickList = archive.readFlag();
    noteShown = archive.readFlag();
    noteRect = archive.readRect();
    backgroundColour = archive.readDword();
    textColour = archive.readDword();
    noteFont = CFontEx::deserialize(archive);
    done = archive.readFlag();
    reminder.serialize(archive, formatTag);
    // With another tag the record ends before this flag; reading it anyway would eat into the
    // bytes that follow.
    if (isCurrentFormat(formatTag)) {
        alwaysOnTop = archive.readFlag();
    }
}

std::string_view priorityText(std::int32_t priority)
{
    switch (priority) {
    case 0:
        return "None";
    case 1:
        return "Low";
    case 2:
        return "Normal";
    case 3:
        return "High";
    default:
        return "Unknown";
    }
}

int orderByDueTime(const CToDoItem& a, const CToDoItem& b)
{
    // Undated items come before dated ones, whatever the date.
    if (a.hasDueDate() != b.hasDueDate()) {
        return a.hasDueDate() ? -1 : 1;
    }
    if (!a.hasDueDate()) {
        return 0;
    }
    return orderSmallerFirst(a.reminder.dueTime, b.reminder.dueTime);
}

int orderByTitle(const CToDoItem& a, const CToDoItem& b)
{
    return orderBytes(a.title, b.title);
}

int orderByMessage(const CToDoItem& a, const CToDoItem& b)
{
    return orderBytes(a.message, b.message);
}

int orderByPriority(const CToDoItem& a, const CToDoItem& b)
{
    // The cast puts negative priorities after the rest: -1 becomes 4294967295 and follows 3.
    return orderSmallerFirst(static_cast<std::uint32_t>(a.priority), static_cast<std::uint32_t>(b.priority));
}

int orderByStatus(const CToDoItem& a, const CToDoItem& b)
{
    if (a.done == b.done) {
        return 0;
    }
    // Open items come before done ones.
    return a.done ? -1 : 1;
}

} // namespace quorvalen::model

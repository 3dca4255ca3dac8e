#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/base/LogFont.h"
#include "core/base/Types.h"
#include "core/model/ReminderSettings.h"

namespace quorvalen::settings {
class CAppSettings;
}

namespace quorvalen::model {

class ArchiveReader;
class ArchiveWriter;

enum class Priority : std::int32_t
{
    None = 0,
    Low = 1,
    Normal = 2,
    High = 3,
};

// The look a new item's note starts with, read from the settings once per batch of new items.
struct NoteDefaults
{
    Colour background = 0x0000FFFF; // yellow
    Colour text = 0x00000000;
    LogFont font = defaultGuiFont();
};

NoteDefaults noteDefaultsFrom(settings::CAppSettings& settings);

// One to-do item. Items are plain values: components copy them out of their group, change the
// copy and store it back.
class CToDoItem
{
public:
    CToDoItem() = default;
    CToDoItem(const NoteDefaults& look, Time createdAt);
    // For items made by program code: the given creation time, due time and priority.
    CToDoItem(const NoteDefaults& look, Time createdAt, Time dueTime, std::int32_t priorityValue);

    std::uint32_t id = 0;
    Time created = 0;
    std::int32_t priority = 0; // a Priority value; others are kept and shown as "Unknown"
    std::string title;
    std::string message;
    bool inQuickList = false;
    bool noteShown = false;
    Rect noteRect;
    Colour backgroundColour = 0x0000FFFF;
    Colour textColour = 0x00000000;
    LogFont noteFont = defaultGuiFont();
    bool done = false;
    CReminderSpec reminder{0}; // a new item has no due date
    bool alwaysOnTop = false;

    [[nodiscard]] bool hasDueDate() const { return reminder.dueTime != 0; }

    void serialize(ArchiveWriter& archive, std::string_view formatTag) const;
    // Reads into this item; with a tag that is not current, alwaysOnTop and the reminder's showNote
    // keep their values.
    void serialize(ArchiveReader& archive, std::string_view formatTag);

    bool operator==(const CToDoItem&) const = default;
};

// "None", "Low", "Normal", "High", or "Unknown" for any other value.
std::string_view priorityText(std::int32_t priority);

// Ordering functions: 1 when a comes before b, -1 when b comes before a, 0 when equivalent.
int orderByDueTime(const CToDoItem& a, const CToDoItem& b);
int orderByTitle(const CToDoItem& a, const CToDoItem& b);
int orderByMessage(const CToDoItem& a, const CToDoItem& b);
int orderByPriority(const CToDoItem& a, const CToDoItem& b);
int orderByStatus(const CToDoItem& a, const CToDoItem& b);

} // namespace quorvalen::model

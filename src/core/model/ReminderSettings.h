#pragma once

#include <cstdint>
#include <string_view>

#include "core/base/Types.h"

namespace quorvalen::model {

class ArchiveReader;
class ArchiveWriter;

// How often a reminder comes back after it fired.
enum class RepeatKind : std::int32_t
{
    None = 0,
    Day = 1,
    Week = 2,
    Month = 3,
    Year = 4,
};

// The reminder and due-by settings that every item carries.
class CReminderSpec
{
public:
    // A stand-alone record is due now, so the maker passes its clock's time: the core has no clock
    // of its own to read. An item's record starts with no due time (see CToDoItem).
    explicit CReminderSpec(Time now)
        : dueTime(now)
    {}

    bool displayMessage = true;
    bool playSound = true;
    bool email = false;
    bool showNote = false;
    bool enabled = false;
    Time dueTime = 0; // 0: the item has no due date
    TimeSpan lead = 0;
    std::int32_t repeat = 0; // a RepeatKind value; other values are kept as stored

    void serialize(ArchiveWriter& archive, std::string_view formatTag) const;
    // With a tag that is not current, showNote is not read and keeps its value.
    void serialize(ArchiveReader& archive, std::string_view formatTag);

    bool operator==(const CReminderSpec&) const = default;
};

} // namespace quorvalen::model

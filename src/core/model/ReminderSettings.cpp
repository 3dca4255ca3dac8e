/*
 * Writes and reads one reminder record field by field. Fields are told apart only by their
 * position, so both serialize overloads must keep the same order.
 */
#include "core/model/ReminderSettings.h"

#include "core/model/Archive.h"
#include "core/model/FormatTags.h"

namespace quorvalen::model {

// The record's order differs from the order of the fields; files depend on it.
void CReminderSpec::serialize(ArchiveWriter& archive, std::string_view formatTag) const
{
    archive.writeTime(dueTime);
    archive.writeLong(lead);
    archive.writeFlag(displayMessage);
    archive.writeFlag(playSound);
    archive.writeFlag(enabled);
    archive.writeLong(repeat);
    archive.writeFlag(email);
    if (isCurrentFormat(formatTag)) {
        archive.writeFlag(showNote);
    }
}

void CReminderSpec::serialize(ArchiveReader& archive, std::string_view formatTag)
{
    dueTime = archive.readTime();
    lead = archive.readLong();
    displayMessage = archive.readFlag();
    playSound = archive.readFlag();
    enabled = archive.readFlag();
    repeat = archive.readLong();
    email = archive.readFlag();
    // Records under another tag end after email; reading one more flag would take data that
    // belongs to whatever follows.
    if (isCurrentFormat(formatTag)) {
        showNote = archive.readFlag();
    }
}

} // namespace quorvalen::model

#pragma once

#include <string>

#include "core/base/Types.h"
#include "core/model/AccountPorts.h"
#include "core/model/ToDoItem.h"

namespace quorvalen::reminders {

enum class DialogResult
{
    Dismissed,
    Snoozed,
    ModifyItem,
    DeleteItem,
};

struct DialogOutcome
{
    DialogResult result = DialogResult::Dismissed;
    Time snoozeUntil = 0; // when snoozed
};

// What a firing reminder asks of the program: sound, mail, the note's flash, the dialog and the
// item's properties sheet. The shell implements it.
class ReminderActions : public model::Port
{
public:
    // Plays the sound file, or the warning beep when the path is empty or cannot be played.
    virtual void playSound(const std::string& soundFile) = 0;
    virtual void mailItem(const std::string& group, const model::CToDoItem& item) = 0;
    // Flashes the item's note when it is open.
    virtual void flashNote(const std::string& group, std::uint32_t id) = 0;
    // Shows the reminder dialog modally and tells what the user chose.
    virtual DialogOutcome showDialog(const std::string& group, const model::CToDoItem& item) = 0;
    // Opens the item's properties on its Details page.
    virtual void modifyItem(const std::string& group, std::uint32_t id) = 0;
};

} // namespace quorvalen::reminders

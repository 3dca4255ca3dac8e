#pragma once

#include <string>

#include "core/base/Types.h"
#include "core/model/AccountPorts.h"
#include "core/model/AutoSave.h"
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
// item's properties sheet. The shell implements it; none of these may wait for the user.
class ReminderActions : public model::Port
{
public:
    // Plays the sound file, or the warning beep when the path is empty or cannot be played.
    virtual void playSound(const std::string& soundFile) = 0;
    virtual void mailItem(const std::string& group, const model::CToDoItem& item) = 0;
    // Flashes the item's note when it is open.
    virtual void flashNote(const std::string& group, std::uint32_t id) = 0;
    // Shows the reminder dialog and returns at once; what the user chose comes back later through
    // CReminderQueue::answer. No other dialog is presented until then.
    virtual void presentReminder(const std::string& group, const model::CToDoItem& item) = 0;
    // Opens the item's properties on its Details page, after the answer has been dealt with.
    virtual void modifyItem(const std::string& group, std::uint32_t id) = 0;
};

// The queue's timer: a periodic tick, and one check as soon as the program is idle, so that a
// reminder found due while the account is being changed fires after that change, never inside it.
class ReminderTimer : public model::PeriodicTimer
{
public:
    virtual void checkSoon() = 0;
};

// A timer that never ticks, for queues driven by hand.
class NullReminderTimer final : public ReminderTimer
{
public:
    void start(std::uint32_t /*milliseconds*/) override {}
    void stop() override {}
    void checkSoon() override {}
};

} // namespace quorvalen::reminders

#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/base/Types.h"

namespace quorvalen::settings {
class CAppSettings;
}
namespace quorvalen::model {
class CToDoAccount;
}

namespace quorvalen::reminders {

class CReminderQueue;

// One reminder going off: the check it fires at, its item, the due time it fires for, and the due
// time it waits for afterwards (nothing when the reminder ends).
struct Firing
{
    Time at = 0;
    std::string group;
    std::uint32_t id = 0;
    std::string title;
    Time due = 0;
    std::optional<Time> next;
};

// The reminders that go off from now up to until, in firing order: the account's own queue runs
// forward on a simulated clock, checking at now, now + 30 s, ... and skipping the checks at which
// nothing can be due. Every firing is a plain dismissal (no sound, mail or dialog), so repeating
// reminders advance and one-time ones switch off in the account's items, in memory: the caller
// must never save this account, and normally opened it only for the preview.
//
// queue must be the account's reminder queue and must not be attached; it is attached only for
// the run and detached afterwards, with its hold as it was. Stops after limit firings.
std::vector<Firing> previewFirings(model::CToDoAccount& account,
                                   CReminderQueue& queue,
                                   settings::CAppSettings& settings,
                                   Time now,
                                   Time until,
                                   std::size_t limit = 10000);

} // namespace quorvalen::reminders

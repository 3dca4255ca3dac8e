/*
 * Restarts the timer for each new interval, with zero leaving it stopped, and turns its ticks into
 * account saves.
 */
#include "core/model/AutoSave.h"

#include "core/model/ToDoAccount.h"

namespace quorvalen::model {

void CAutoSave::applyInterval(std::uint32_t milliseconds)
{
    m_timer.stop();
    m_running = milliseconds != 0;
    if (m_running) {
        m_timer.start(milliseconds);
    }
}

void CAutoSave::tick()
{
    m_account.autoSave();
}

} // namespace quorvalen::model

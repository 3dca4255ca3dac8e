#pragma once

#include <cstdint>

#include "core/model/AccountPorts.h"

namespace quorvalen::model {

class CToDoAccount;

// A periodic timer of the shell; it calls the owner's tick until stopped.
class PeriodicTimer : public Port
{
public:
    virtual void start(std::uint32_t milliseconds) = 0;
    virtual void stop() = 0;
};

// A timer that never ticks, for queues driven by hand.
class NullPeriodicTimer final : public PeriodicTimer
{
public:
    void start(std::uint32_t /*milliseconds*/) override {}
    void stop() override {}
};

// Saves the open account every "AutoSave Interval" milliseconds; 0 turns it off.
class CAutoSave
{
public:
    CAutoSave(CToDoAccount& account, PeriodicTimer& timer)
        : m_account(account)
        , m_timer(timer)
    {}

    // At start-up and whenever the setting changes.
    void applyInterval(std::uint32_t milliseconds);
    // Called by the timer: stores the notes' texts and saves; nothing is shown, whatever happens.
    void tick();
    [[nodiscard]] bool isRunning() const { return m_running; }

private:
    CToDoAccount& m_account;
    PeriodicTimer& m_timer;
    bool m_running = false;
};

} // namespace quorvalen::model

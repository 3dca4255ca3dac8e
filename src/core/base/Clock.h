#pragma once

#include "core/base/Types.h"

namespace quorvalen {

// Where the core learns the current time; tests drive a fake one.
class Clock
{
public:
    Clock() = default;
    Clock(const Clock&) = delete;
    Clock& operator=(const Clock&) = delete;
    virtual ~Clock() = default;

    [[nodiscard]] virtual Time now() const = 0;
};

// The real clock, whole seconds of the system time.
class SystemClock final : public Clock
{
public:
    [[nodiscard]] Time now() const override;
};

} // namespace quorvalen

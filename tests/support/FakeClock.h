#pragma once

#include "core/base/Clock.h"

namespace quorvalen::test {

// A clock that stands still until the test moves it.
class FakeClock final : public Clock
{
public:
    explicit FakeClock(Time start = 1'600'000'000)
        : m_now(start)
    {}

    [[nodiscard]] Time now() const override { return m_now; }
    void set(Time now) { m_now = now; }
    void advance(Time seconds) { m_now += seconds; }

private:
    Time m_now;
};

} // namespace quorvalen::test

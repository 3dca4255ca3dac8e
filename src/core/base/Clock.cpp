/*
 * Gives the system time as whole seconds since 1970, fractions dropped.
 */
#include "core/base/Clock.h"

#include <chrono>

namespace quorvalen {

Time SystemClock::now() const
{
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

} // namespace quorvalen

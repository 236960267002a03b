// SPDX-License-Identifier: MIT
// TIMEINIT and TIMEREAD: the millisecond stopwatch on the monotonic clock.
#include "port.h"

#include "clock.h"

// Set by TIMEINIT; until then TIMEREAD counts from the clock's own zero.
static uint64_t stopwatch_start_ns;

PORT_API void TIMEINIT(void)
{
    stopwatch_start_ns = port_clock_ns();
}

PORT_API int32_t TIMEREAD(void)
{
    const uint64_t now = port_clock_ns();
    if (now <= stopwatch_start_ns)
        return 0;
    const uint64_t ms = (now - stopwatch_start_ns) / 1000000u;
    return ms > INT32_MAX ? INT32_MAX : (int32_t)ms;
}

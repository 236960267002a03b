// SPDX-License-Identifier: MIT
// The gate loop. It does nothing but read the clock, sample and compare, so
// its speed alone bounds the highest frequency the meter can follow.
#include "gate.h"

#include "meterconstants.h"

std::int64_t runGate(const Module1 &port)
{
    constexpr std::int32_t end = Meter::gateLength.count();
    std::int64_t count = 0;

    port.REALTIME(-1);
    port.TIMEINIT();
    if (port.TIMEREAD() < end) {
        // A line that is already on when the gate opens has not risen in it.
        std::int16_t previous = port.DSR();
        while (port.TIMEREAD() < end) {
            const std::int16_t current = port.DSR();
            if (current > previous)
                ++count;
            previous = current;
        }
    }
    port.REALTIME(0);
    return count;
}

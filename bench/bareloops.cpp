// SPDX-License-Identifier: MIT
// The reference loops the gate is compared with: the gate's two port calls
// back to back with nothing else, and two bare clock reads.
#include "bareloops.h"

#include "clock.h"

namespace {

constexpr std::int64_t clockLoopNs = 500'000'000;

} // namespace

std::int64_t barePortPairs(const Module1 &port, std::int32_t endMs)
{
    std::int64_t pairs = 0;
    port.TIMEINIT();
    while (port.TIMEREAD() < endMs) {
        port.DSR();
        ++pairs;
    }
    return pairs;
}

double clockPairRate()
{
    const std::int64_t start = monotonicNs();
    std::int64_t pairs = 0;
    std::int64_t elapsed = 0;
    do {
        monotonicNs();
        elapsed = monotonicNs() - start;
        ++pairs;
    } while (elapsed < clockLoopNs);
    return static_cast<double>(pairs) * 1e9 / static_cast<double>(elapsed);
}

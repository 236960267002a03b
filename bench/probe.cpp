// SPDX-License-Identifier: MIT
// Ports that wrap another port's table to watch a gate from inside: one
// counts the samples, one stamps every sample on the monotonic clock.
#include "probe.h"

#include "clock.h"

namespace {

constexpr std::int64_t longGapNs = 10'000;

Module1 g_inner;
std::int64_t g_timeReads = 0;
std::int64_t g_first = 0;
std::int64_t g_last = 0;
std::int64_t g_maxGap = 0;
std::int64_t g_longGaps = 0;
std::int64_t g_stamps = 0;

void countingTimeInit()
{
    g_timeReads = 0;
    g_inner.TIMEINIT();
}

std::int32_t countingTimeRead()
{
    ++g_timeReads;
    return g_inner.TIMEREAD();
}

void timingTimeInit()
{
    g_first = g_last = g_maxGap = g_longGaps = g_stamps = 0;
    g_inner.TIMEINIT();
}

std::int16_t timingDsr()
{
    const std::int16_t level = g_inner.DSR();
    const std::int64_t now = monotonicNs();
    if (g_stamps++ == 0) {
        g_first = now;
    } else {
        const std::int64_t gap = now - g_last;
        if (gap > g_maxGap)
            g_maxGap = gap;
        if (gap > longGapNs)
            ++g_longGaps;
    }
    g_last = now;
    return level;
}

void keepPriority(std::int16_t) {}

} // namespace

namespace probe {

Module1 counting(const Module1 &inner)
{
    g_inner = inner;
    Module1 port = inner;
    port.TIMEINIT = countingTimeInit;
    port.TIMEREAD = countingTimeRead;
    return port;
}

std::int64_t countedSamples()
{
    return g_timeReads > 0 ? g_timeReads - 1 : 0;
}

Module1 timing(const Module1 &inner, bool raisePriority)
{
    g_inner = inner;
    Module1 port = inner;
    port.TIMEINIT = timingTimeInit;
    port.DSR = timingDsr;
    if (!raisePriority)
        port.REALTIME = keepPriority;
    return port;
}

Timing lastTiming()
{
    return {static_cast<double>(g_last - g_first) / 1e6, static_cast<double>(g_maxGap) / 1e3,
            g_longGaps, g_stamps};
}

} // namespace probe

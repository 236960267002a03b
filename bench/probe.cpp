// SPDX-License-Identifier: MIT
// Ports that wrap another port's table to watch a gate from inside: one
// counts the samples, one stamps every sample on the monotonic clock.
#include "probe.h"

#include "clock.h"

#include <sched.h>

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

void fifoPriority(std::int16_t on)
{
    sched_param param{};
    param.sched_priority = on != 0 ? sched_get_priority_max(SCHED_FIFO) : 0;
    sched_setscheduler(0, on != 0 ? SCHED_FIFO : SCHED_OTHER, &param);
}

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

bool fifoPermitted()
{
    const int policy = sched_getscheduler(0);
    sched_param before{};
    sched_getparam(0, &before);
    sched_param top{};
    top.sched_priority = sched_get_priority_max(SCHED_FIFO);
    if (sched_setscheduler(0, SCHED_FIFO, &top) != 0)
        return false;
    sched_setscheduler(0, policy, &before);
    return true;
}

Module1 timing(const Module1 &inner, Priority priority)
{
    g_inner = inner;
    Module1 port = inner;
    port.TIMEINIT = timingTimeInit;
    port.DSR = timingDsr;
    if (priority == Priority::Kept)
        port.REALTIME = keepPriority;
    else if (priority == Priority::Fifo)
        port.REALTIME = fifoPriority;
    return port;
}

Timing lastTiming()
{
    return {static_cast<double>(g_last - g_first) / 1e6, static_cast<double>(g_maxGap) / 1e3,
            g_longGaps, g_stamps};
}

} // namespace probe

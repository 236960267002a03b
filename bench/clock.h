// SPDX-License-Identifier: MIT
// The clocks the benchmark reads, in nanoseconds: the monotonic clock, the
// time base of every measurement, and the processor time of the process.
#pragma once

#include <cstdint>
#include <ctime>

inline std::int64_t clockNs(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

inline std::int64_t monotonicNs()
{
    return clockNs(CLOCK_MONOTONIC);
}

// Processor time of all the process's threads, user and system.
inline std::int64_t processCpuNs()
{
    return clockNs(CLOCK_PROCESS_CPUTIME_ID);
}

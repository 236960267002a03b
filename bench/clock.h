// SPDX-License-Identifier: MIT
// The monotonic clock in nanoseconds, the time base of every measurement.
#pragma once

#include <cstdint>
#include <ctime>

inline std::int64_t monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

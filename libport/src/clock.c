// SPDX-License-Identifier: MIT
// The monotonic clock in nanoseconds.
#include "clock.h"

#include <time.h>

uint64_t port_clock_ns(void)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (uint64_t)now.tv_sec * 1000000000u + (uint64_t)now.tv_nsec;
}

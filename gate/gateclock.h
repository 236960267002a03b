// SPDX-License-Identifier: MIT
// GateClock: the fine clock the gate times its samples and counts by, and
// sleeps on; the program uses the steady clock, tests a scripted one.
#pragma once

#include <chrono>

class GateClock
{
public:
    using Time = std::chrono::nanoseconds;

    virtual ~GateClock() = default;

    // Time since an arbitrary fixed start, never going back. The steady
    // clock's is CLOCK_MONOTONIC's, the clock the port library's DSRWAIT
    // takes and gives.
    virtual Time now() = 0;
    // Returns once now() has reached the given time.
    virtual void sleepUntil(Time time) = 0;
};

// std::chrono::steady_clock and this thread's sleep.
GateClock &steadyGateClock();

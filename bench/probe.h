// SPDX-License-Identifier: MIT
// Ports that wrap another port's table to watch a gate from inside: one
// counts the samples, one stamps every sample on the monotonic clock.
#pragma once

#include "module1.h"

#include <cstdint>

namespace probe {

// As inner, with each TIMEREAD counted; the gate reads the time once per
// sample and once more to end.
Module1 counting(const Module1 &inner);
std::int64_t countedSamples();

struct Timing
{
    double lengthMs = 0; // first sample to last
    double maxGapUs = 0; // largest time between two consecutive samples
    std::int64_t gapsOver10us = 0;
    std::int64_t samples = 0;
};

// The priority a timed gate runs at: as it is, as REALTIME(-1) raises it, or
// SCHED_FIFO at its top priority, which the real-time throttle, where it is
// on, pauses once the thread has used its share of each period.
enum class Priority { Kept, Realtime, Fifo };

// Whether this process may take SCHED_FIFO; it leaves the policy as it was.
bool fifoPermitted();

// As inner, with each DSR stamped and REALTIME standing for the priority.
Module1 timing(const Module1 &inner, Priority priority);
Timing lastTiming();

} // namespace probe

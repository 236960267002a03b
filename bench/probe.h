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

// As inner, with each DSR stamped; REALTIME is passed on only when
// raisePriority is set, so the gate can also run at normal priority.
Module1 timing(const Module1 &inner, bool raisePriority);
Timing lastTiming();

} // namespace probe

// SPDX-License-Identifier: MIT
// The reference loops the gate is compared with: the gate's two port calls
// back to back with nothing else, and two bare clock reads.
#pragma once

#include "module1.h"

#include <cstdint>

// TIMEREAD and DSR in turn until TIMEREAD reaches endMs; returns the number
// of DSR calls.
std::int64_t barePortPairs(const Module1 &port, std::int32_t endMs);

// Iterations per second of a loop of two monotonic clock reads, the least
// any sample of this design can cost.
double clockPairRate();

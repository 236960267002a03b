// SPDX-License-Identifier: MIT
// A stand-in port for timing the gate loop alone: DSR and TIMEREAD each read
// the monotonic clock once, as a simulated port does, and DSR counts its calls.
#pragma once

#include "module1.h"

#include <cstdint>

namespace fakeport {

// The stopwatch runs ten times fast, so one gate lasts 100 ms of real time.
constexpr double realSecondsPerGate = 0.1;

Module1 table();

// DSR calls since the last TIMEINIT.
std::int64_t samples();

} // namespace fakeport

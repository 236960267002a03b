// SPDX-License-Identifier: MIT
// A stand-in port for timing the gate loop alone: DSR and TIMEREAD each read
// the monotonic clock once, as a simulated port does, and DSR counts its calls.
#pragma once

#include "module1.h"

#include <cstdint>

namespace clockport {

// The gate's length on the stopwatch, which runs ten times fast, so that one
// gate lasts 100 ms of real time.
constexpr std::int32_t gateMs = 1000;
constexpr double realSecondsPerGate = 0.1;

Module1 table();

// DSR calls since the last TIMEINIT.
std::int64_t samples();

} // namespace clockport

// SPDX-License-Identifier: MIT
// The gate: counts rising edges of DSR for one second at real-time priority.
#pragma once

#include "module1.h"

#include <cstdint>

// Runs one gate on the current port and returns the number of rises seen.
// The first sample is the baseline and never counts as a rise.
std::int64_t runGate(const Module1 &port);

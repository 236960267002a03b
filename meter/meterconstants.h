// SPDX-License-Identifier: MIT
// The meter's fixed values: port settings and times, each defined here once;
// its texts are in texts/.
#pragma once

#include "gatelength.h"

#include <chrono>
#include <cstdint>

namespace Meter {

using namespace std::chrono_literals;

// Settings texts for OPENCOM: port, baud rate, parity, data bits, stop bits.
inline constexpr char com1Settings[] = "COM1,1200,N,8,1";
inline constexpr char com2Settings[] = "COM2,1200,N,8,1";

// Level that puts an output line on.
inline constexpr std::int16_t lineOn = 1;

// Delay between a press of Start and the gate (whose length is gateLength).
inline constexpr std::chrono::milliseconds delay = 1500ms;

} // namespace Meter

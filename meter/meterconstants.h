// SPDX-License-Identifier: MIT
// The meter's fixed values: its times, each defined here once; the ports'
// settings are ComPort's, its texts in texts/.
#pragma once

#include "gatelength.h"

#include <chrono>

namespace Meter {

using namespace std::chrono_literals;

// Delay between a press of Start and the gate (whose length is gateLength).
inline constexpr std::chrono::milliseconds delay = 1500ms;

} // namespace Meter

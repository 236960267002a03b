// SPDX-License-Identifier: MIT
// The gate's length, the one value the gate and the meter's texts share.
#pragma once

#include <chrono>

namespace Meter {

using namespace std::chrono_literals;

inline constexpr std::chrono::milliseconds gateLength = 1000ms;

} // namespace Meter

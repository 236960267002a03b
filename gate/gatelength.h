// SPDX-License-Identifier: MIT
// The window's gate length, the one value the gate and the meter's texts
// share; the gate runs it unless asked for another.
#pragma once

#include <chrono>

namespace Meter {

using namespace std::chrono_literals;

inline constexpr std::chrono::milliseconds gateLength = 1000ms;

} // namespace Meter

// SPDX-License-Identifier: MIT
// The signal's duty cycle as tilvano-count shows it: the frame gate's share
// of the period the signal is high, in whole percent.
#pragma once

#include "counter.h"

#include <optional>

// Where the reading's characters gave one; none for a DSR reading. Whole
// percent: the characters' zeros resolve the low phase to about a bit of a
// period of ten to twenty, coarser than any decimal.
std::optional<long> dutyPercentOf(const Reading &reading);

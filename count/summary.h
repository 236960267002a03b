// SPDX-License-Identifier: MIT
// summaryText: the line on standard error at the end of a run: how many
// readings, how many doubtful, and the minimum, maximum, mean and standard
// deviation of the sound ones.
#pragma once

#include "statistics.h"

#include <string>

// `decimals`: those of the finest reading; the mean and the deviation, made
// of many readings, get one more.
std::string summaryText(const Statistics &statistics, int decimals);

// SPDX-License-Identifier: MIT
// The frame fit's duty, rounded to the whole percent shown.
#include "duty.h"

#include <cmath>

std::optional<long> dutyPercentOf(const Reading &reading)
{
    const std::optional<FrameFit> &fit = reading.result.frames;
    if (!fit || !fit->dutyPercent)
        return std::nullopt;
    return std::lround(*fit->dutyPercent);
}

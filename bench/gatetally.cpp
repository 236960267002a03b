// SPDX-License-Identifier: MIT
// GateTally: gates of a known frequency, counted by how they came out.
#include "gatetally.h"

#include <cmath>

void GateTally::add(const GateResult &result)
{
    const double error = static_cast<double>(result.reading) - frequency;
    const bool isWithin = std::abs(error) <= 1;
    ++gates;
    within += isWithin;
    doubtful += result.doubtful();
    wrongYetSound += !isWithin && !result.doubtful();
    readings.push_back(static_cast<double>(result.reading));
    errors.push_back(error);
}

std::string GateTally::remark() const
{
    return std::to_string(within) + " of " + std::to_string(gates) + " within +-1, "
            + std::to_string(doubtful) + " doubtful, " + std::to_string(wrongYetSound)
            + " wrong yet sound";
}

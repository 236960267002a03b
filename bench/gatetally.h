// SPDX-License-Identifier: MIT
// GateTally: gates of a known frequency, in hertz, counted by how they came
// out: within +-1 Hz, doubtful, and wrong yet sound (a wrong reading the meter
// would show as a plain one).
#pragma once

#include "gateresult.h"

#include <string>
#include <vector>

struct GateTally
{
    explicit GateTally(double frequency) : frequency(frequency) {}

    void add(const GateResult &result);
    // "7 of 10 within +-1, 3 doubtful, 0 wrong yet sound"
    std::string remark() const;

    double frequency;
    int gates = 0;
    int within = 0;
    int doubtful = 0;
    int wrongYetSound = 0;
    std::vector<double> readings;
    std::vector<double> errors;
};

// SPDX-License-Identifier: MIT
// Median and spread of the repeated runs of one figure.
#pragma once

#include <vector>

struct Spread
{
    double median = 0;
    double min = 0;
    double max = 0;
    int runs = 0;
};

Spread spreadOf(std::vector<double> values);

// SPDX-License-Identifier: MIT
// Median and spread of the repeated runs of one figure.
#include "stats.h"

#include <algorithm>

Spread spreadOf(std::vector<double> values)
{
    if (values.empty())
        return {};
    std::sort(values.begin(), values.end());
    const auto n = values.size();
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return {median, values.front(), values.back(), static_cast<int>(n)};
}

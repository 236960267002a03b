// SPDX-License-Identifier: MIT
// Welford's running mean and variance.
#include "statistics.h"

#include <algorithm>
#include <cmath>

void Statistics::add(double value, bool doubtful)
{
    ++m_count;
    if (doubtful)
        ++m_doubtful;
    m_min = m_count == 1 ? value : std::min(m_min, value);
    m_max = m_count == 1 ? value : std::max(m_max, value);
    const double before = m_mean;
    m_mean += (value - before) / double(m_count);
    m_squares += (value - before) * (value - m_mean);
}

double Statistics::standardDeviation() const
{
    return m_count < 2 ? 0 : std::sqrt(m_squares / double(m_count - 1));
}

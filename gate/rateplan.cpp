// SPDX-License-Identifier: MIT
// Rates asked, rates given.
#include "rateplan.h"

#include <cmath>

namespace {

// Beyond the rates of the adapters that count on the receive line: FTDI's
// 3 MBd at the top, 300 Bd at the bottom of CP210x's table.
constexpr double topAsked = 3000000;
constexpr double bottomAsked = 300;
constexpr int octavesTried = 8;
// How far into the span from an end its second and third asks lie, as a
// share of its width on a logarithmic scale.
constexpr double nearEnd = 0.125;

} // namespace

long long RatePlan::set(double baud) const
{
    return m_port.RXDRATE(std::llround(baud));
}

long long RatePlan::firstTaken(double from, double step) const
{
    double baud = from;
    for (int octave = 0; octave < octavesTried; ++octave, baud *= step) {
        const long long taken = set(baud);
        if (taken > 0)
            return taken;
    }
    return -1;
}

long long RatePlan::fastest() const
{
    return firstTaken(topAsked, 0.5);
}

long long RatePlan::slowest() const
{
    return firstTaken(bottomAsked, 2);
}

long long RatePlan::within(const FrameWindow::Span &span, long long avoid) const
{
    if (span.empty() || span.low <= 0)
        return 0;
    const double ratio = span.high / span.low;
    const double nearLow = span.low * std::pow(ratio, nearEnd);
    const double nearHigh = span.high / std::pow(ratio, nearEnd);
    double asked = std::sqrt(span.low * span.high);
    double other = 0;
    for (int ask = 0; ask < 3; ++ask) {
        const long long taken = set(asked);
        if (taken > 0 && taken != avoid && span.contains(static_cast<double>(taken)))
            return taken;
        if (ask == 0) {
            // The device's rates near the middle lie above it, or the one it
            // took is to be avoided and lies above: look low first.
            const bool lookLow = taken > 0 && static_cast<double>(taken) >= asked;
            asked = lookLow ? nearLow : nearHigh;
            other = lookLow ? nearHigh : nearLow;
        } else {
            asked = other;
        }
    }
    return 0;
}

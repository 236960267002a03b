// SPDX-License-Identifier: MIT
// The receiver's rules as bounds on the low phase and on the rate.
#include "framewindow.h"

#include <algorithm>
#include <limits>

namespace FrameWindow {

namespace {

constexpr double nsPerSecond = 1e9;
// A character's first zero is bit 0, sampled at 1.5 bits, and one seen late.
constexpr double firstZeroBits = 1.5 + lateStartBits;
// Every other fall framed: the count is at most this many bits a period.
constexpr double halvedBits = 2 * lastDataBits;

double bitNs(double baud)
{
    return nsPerSecond / baud;
}

} // namespace

Span Span::meet(const Span &other) const
{
    return {std::max(low, other.low), std::min(high, other.high)};
}

Span lowPhase(int fewest, int most, double baud)
{
    const double bit = bitNs(baud);
    const double low = fewest == 0 ? startCheckBits : fewest + 0.5;
    const double high = most >= 8 ? std::numeric_limits<double>::infinity()
                                  : (most + 1.5 + lateStartBits) * bit;
    return {low * bit, high};
}

bool countsEveryPeriod(double hertz, double margin, double baud)
{
    const bool lossless = hertz * frameBits * (1 + margin) < baud;
    const bool aboveHalved = hertz * halvedBits > baud * (1 + margin);
    const bool doubleLossless = 2 * hertz * frameBits * (1 + margin) < baud;
    return lossless && (aboveHalved || doubleLossless);
}

Bands sureRates(double hertz, double margin, const Span &low)
{
    // Whole: the low phase ends before bit 7's sample; a zero: it outlasts
    // bit 0's, seen late.
    const double whole = lastDataBits * nsPerSecond / low.high;
    const double zero = firstZeroBits * nsPerSecond / low.low;
    const double lossless = hertz * frameBits * (1 + margin);
    Bands bands;
    const Span below{std::max(lossless, zero),
                     std::min(whole, hertz * halvedBits / (1 + margin))};
    const Span above{std::max(2 * lossless, zero), whole};
    for (const Span &band : {below, above}) {
        if (!band.empty())
            bands.band[bands.count++] = band;
    }
    return bands;
}

} // namespace FrameWindow

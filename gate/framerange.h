// SPDX-License-Identifier: MIT
// Range finding for the frame gate: short trials at rates the device has,
// until one frames the signal a whole character a period with a count sure
// to have missed none, and a second rate, far from the first, confirms it.
// Stateless: it runs afresh before every gate.
#pragma once

#include "framelisten.h"

#include <optional>

// True when every character was whole with a zero and the count cannot have
// missed a period (FrameWindow::countsEveryPeriod), with room for how
// receivers differ and for the count's uncertainty.
bool sureOfEveryPeriod(const RateCount &count);

struct FrameRates
{
    enum class Found {
        // Next to nothing came at the fastest rate: the line stands still,
        // or moves too seldom to show in a trial. The gate listens there.
        Quiet,
        // A rate with a sure count, and a second one that confirmed it.
        Confirmed,
        // A rate with a sure count, and no second rate the device has.
        Alone,
        // A count that a signal twice as fast could have given too, which
        // no rate of the device tells apart.
        Unresolved,
        // The signal's periods are shorter than the fastest rate frames.
        AboveRates,
        // Its low phase outlasts a character even at the slowest rate.
        BelowRates,
        // No rate the trials found frames it one whole character a period.
        Unframed,
    };

    Found found = Found::Quiet;
    // The rate to count at: the one found, else the fastest.
    long long baud = 0;
    // Found::Confirmed: the second rate's count.
    std::optional<RateCount> confirm;
    long long fastest = 0;
    long long slowest = 0;
    // The signal's frequency as the trials saw it, roughly; 0 unknown.
    double roughHertz = 0;
    bool stopped = false;
    bool failed = false;
};

FrameRates findRates(const Module1 &port, GateClock &clock, StopFlag stop);

// SPDX-License-Identifier: MIT
// GateResult: a gate's reading and, when the gate cannot be sure it saw every
// edge, why; with a one-line English account of the doubt.
#pragma once

#include <cstdint>
#include <string>

enum class GateDoubt {
    None,
    // Polled: some time between two samples was as long as the shortest
    // high or low run seen, so a pulse could have fallen between them.
    SampleGap,
    // Polled: the loop ended later than the gate by as much as that run, so
    // its last sample could have seen a rise after the gate.
    Overrun,
    // Counted: the count of changes disagrees with the line's states, so the
    // port lost changes.
    Parity,
    // Counted: the time between the two count readings was far off the gate.
    Interval,
    // The reading is above what the port can show.
    Ceiling,
};

struct GateResult
{
    // Rises during the gate, scaled to the gate's length: the reading in hertz.
    std::int64_t reading = 0;
    GateDoubt doubt = GateDoubt::None;
    // What broke the rule and the bound it broke: nanoseconds for SampleGap,
    // Overrun and Interval, hertz for Ceiling, unused otherwise.
    std::int64_t measured = 0;
    std::int64_t bound = 0;

    bool doubtful() const { return doubt != GateDoubt::None; }
};

// Why the gate was doubtful, in English, without a full stop: "DSR went
// unsampled for 0.062 ms, as long as the shortest run of the line seen
// (0.013 ms)". Empty for a sound gate.
std::string doubtReason(const GateResult &result);

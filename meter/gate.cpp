// SPDX-License-Identifier: MIT
// The choice between the counted and the polled gate, and the port's ceiling.
#include "gate.h"

#include "countedgate.h"
#include "polledgate.h"

GateResult runGate(const Module1 &port, GateClock &clock)
{
    std::optional<GateResult> result;
    if (port.DSRCHANGES && port.DSRCHANGES() >= 0)
        result = runCountedGate(port, clock);
    if (!result)
        result = runPolledGate(port, clock);
    if (!result->doubtful() && port.DSRCEILING) {
        const long long ceiling = port.DSRCEILING();
        if (ceiling >= 0 && result->reading > ceiling)
            return {result->reading, GateDoubt::Ceiling, result->reading, ceiling};
    }
    return *result;
}

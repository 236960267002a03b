// SPDX-License-Identifier: MIT
// The meter's two gates on the steady clock, at the meter's gate length.
#include "gatekinds.h"

#include "countedgate.h"
#include "polledgate.h"

namespace {

GateResult polled(const Module1 &port)
{
    return runPolledGate(port, steadyGateClock());
}

// A port that turns out not to count gives a reading of -1, which no
// frequency has, so the gate counts as wrong and not doubtful.
GateResult counted(const Module1 &port)
{
    return runCountedGate(port, steadyGateClock()).value_or(GateResult{-1, GateDoubt::None});
}

} // namespace

const GateKind &polledGateKind()
{
    static const GateKind kind{"polled", "polled", polled};
    return kind;
}

const GateKind &countedGateKind()
{
    static const GateKind kind{"counted", "counted", counted};
    return kind;
}

std::vector<GateKind> gateKindsOf(const Module1 &port)
{
    if (!port.DSRCHANGES)
        return {polledGateKind()};
    return {polledGateKind(), countedGateKind()};
}

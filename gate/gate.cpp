// SPDX-License-Identifier: MIT
// The choice between the sampled, the frame, the counted and the polled
// gate, the port's ceiling on DSR and the repeats after a doubtful gate.
#include "gate.h"

#include "countedgate.h"
#include "framegate.h"
#include "polledgate.h"
#include "samplegate.h"

namespace {

// A reading is rises in the gate's length; the ceiling is in hertz.
std::int64_t hertz(std::int64_t reading, std::chrono::milliseconds length)
{
    return reading * 1000 / length.count();
}

} // namespace

GateResult runGate(const Module1 &port, GateClock &clock, const GateRequest &request)
{
    std::optional<GateResult> result;
    if (port.SAMPLEGATE)
        result = runSampleGate(port, request.length, request.stop);
    const bool frames = !result && port.RXDRATE && port.RXDREAD && port.RXDRATE(0) >= 0;
    if (frames) {
        if (std::optional<GateResult> counted =
                    runFrameGate(port, clock, request.length, request.stop))
            return *counted;
    }
    if (!result && port.DSRCHANGES && port.DSRCHANGES() >= 0)
        result = runCountedGate(port, clock, request.length, request.stop, request.riseTimes);
    if (!result)
        result = runPolledGate(port, clock, request.length,
                               request.riseTimes ? SampleTiming::EverySample : SampleTiming::Sparse,
                               request.stop);
    if (!result->doubtful() && port.DSRCEILING) {
        const long long ceiling = port.DSRCEILING();
        if (ceiling >= 0 && result->reading * 1000 > ceiling * request.length.count()) {
            result->doubt = GateDoubt::Ceiling;
            result->measured = hertz(result->reading, request.length);
            result->bound = ceiling;
        }
    }
    return *result;
}

RepeatedGate runGateRepeated(const Module1 &port, GateClock &clock, const GateRequest &request)
{
    RepeatedGate repeated{runGate(port, clock, request), 1};
    while (repeated.result.doubtful() && !repeated.result.cutShort
           && repeated.gates <= doubtfulRepeats) {
        repeated.result = runGate(port, clock, request);
        ++repeated.gates;
    }
    return repeated;
}

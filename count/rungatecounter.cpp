// SPDX-License-Identifier: MIT
// What runGate() gives, and what it does not yet: other gate lengths, the
// times of the first and last rise, a verdict on its own count, a way to be
// cut short.
#include "rungatecounter.h"

#include "gate.h"
#include "meterconstants.h"

bool RunGateCounter::offers(std::chrono::nanoseconds gate) const
{
    return gate == Meter::gateLength;
}

std::optional<Reading> RunGateCounter::measure(std::chrono::nanoseconds,
                                               const volatile std::sig_atomic_t &)
{
    // It runs to its end whatever is asked meanwhile: at most one second.
    Reading reading;
    const GateResult result = runGate(m_port);
    reading.rises = result.reading;
    reading.doubtful = result.doubtful();
    // It samples DSR until TIMEREAD reaches 1000, so it lasts 1000 ms to
    // within one sample; its true length it does not report.
    reading.length = Meter::gateLength;
    reading.counting = Counting::Polled;
    return reading;
}

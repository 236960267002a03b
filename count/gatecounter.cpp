// SPDX-License-Identifier: MIT
// Gates are polled while the reciprocal may serve, since only the polled gate
// knows when its rises came; a port that counts counts once the gates see so
// many rises that the count resolves better. A stop cuts the gate in
// progress short, and it gives no reading.
#include "gatecounter.h"

#include "frequency.h"
#include "gate.h"

std::optional<Reading> GateCounter::measure(std::chrono::nanoseconds gate,
                                            const volatile std::sig_atomic_t &stop)
{
    const GateRequest request{std::chrono::duration_cast<std::chrono::milliseconds>(gate),
                              m_riseTimes, &stop};
    const GateResult result = runGateRepeated(m_port, m_clock, request).result;
    if (result.cutShort)
        return std::nullopt;
    Reading reading;
    reading.rises = result.reading;
    reading.length = request.length;
    reading.counting = result.counting;
    reading.riseTimes = result.riseTimes;
    reading.doubtful = result.doubtful();
    m_riseTimes = reading.rises < reciprocalBelowRises;
    return reading;
}

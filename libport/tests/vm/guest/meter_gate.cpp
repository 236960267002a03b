// SPDX-License-Identifier: MIT
// The meter's gate on libport in the test machine (see meter_gate.h).
#include "meter_gate.h"

#include "countedgate.h"
#include "gate.h"
#include "port.h"

#include <thread>

namespace {

int timeInitCalls = 0;

void countedTimeInit()
{
    ++timeInitCalls;
    TIMEINIT();
}

// The wave starts off, so its odd changes are rises: after N changes it has
// risen (N + 1) / 2 times.
long risesAfter(long changes)
{
    return (changes + 1) / 2;
}

} // namespace

Module1 linkedPort()
{
    Module1 port;
    port.OPENCOM = OPENCOM;
    port.CLOSECOM = CLOSECOM;
    port.TXD = TXD;
    port.RTS = RTS;
    port.DTR = DTR;
    port.DSR = DSR;
    port.TIMEINIT = countedTimeInit;
    port.TIMEREAD = TIMEREAD;
    port.REALTIME = REALTIME;
    port.DSRCHANGES = DSRCHANGES;
    port.DSRCEILING = DSRCEILING;
    return port;
}

int timeInits()
{
    return timeInitCalls;
}

GateClock::Time WaveClock::now()
{
    const Stamp stamp{std::chrono::steady_clock::now().time_since_epoch() * m_speedup,
                      dsr_wave_changes(m_wave)};
    if (m_readings < 2)
        m_first[m_readings] = stamp;
    m_last[0] = m_last[1];
    m_last[1] = stamp;
    ++m_readings;
    return stamp.at;
}

void WaveClock::sleepUntil(Time time)
{
    std::this_thread::sleep_until(std::chrono::steady_clock::time_point(
            std::chrono::duration_cast<std::chrono::steady_clock::duration>(time / m_speedup)));
}

long WaveClock::issuedRises() const
{
    return m_readings < 2 ? 0 : risesAfter(m_last[1].changes) - risesAfter(m_first[0].changes);
}

GateClock::Time WaveClock::span() const
{
    if (m_readings < 4)
        return Time(0);
    return (m_last[0].at + m_last[1].at) / 2 - (m_first[0].at + m_first[1].at) / 2;
}

GateRun runMeterGate(const Module1 &port, dsr_wave *wave, int speedup)
{
    WaveClock clock(wave, speedup);
    const int timeInitsBefore = timeInits();
    GateRun run;
    run.result = runGate(port, clock);
    run.polled = timeInits() != timeInitsBefore;
    run.issuedRises = clock.issuedRises();
    run.span = clock.span();
    return run;
}

std::optional<GateResult> runMeterCountedGate(const Module1 &port, dsr_wave *wave, int speedup)
{
    WaveClock clock(wave, speedup);
    return runCountedGate(port, clock);
}

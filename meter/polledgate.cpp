// SPDX-License-Identifier: MIT
// The polled gate loop. Besides reading the stopwatch, sampling and comparing
// it reads the fine clock after each sample: that costs a fraction of a
// serial port's line read, and bounds the time between every two samples.
#include "polledgate.h"

#include "gatelength.h"

#include <algorithm>

namespace {

using Time = GateClock::Time;

// The longest stretch the loop went without a sample, and the shortest high
// or low run it saw whole, from the fine clock's readings after each sample.
class SampleWatch
{
public:
    explicit SampleWatch(Time opened) : m_opened(opened), m_last(opened) {}

    void sample(Time now)
    {
        m_longestGap = std::max(m_longestGap, now - m_last);
        m_last = now;
    }

    void change(Time now)
    {
        sample(now);
        if (m_changes++ > 0)
            m_shortestRun = std::min(m_shortestRun, now - m_lastChange);
        m_lastChange = now;
    }

    GateResult verdict(std::int64_t rises, Time closed)
    {
        sample(closed);
        // With fewer than two changes the gate saw no whole run, and so
        // knows of none shorter than itself.
        const Time shortest = m_changes >= 2 ? m_shortestRun : Time(Meter::gateLength);
        const Time late = closed - m_opened - Time(Meter::gateLength);
        if (late >= shortest)
            return {rises, GateDoubt::Overrun, late.count(), shortest.count()};
        if (m_longestGap >= shortest)
            return {rises, GateDoubt::SampleGap, m_longestGap.count(), shortest.count()};
        return {rises};
    }

private:
    Time m_opened;
    Time m_last;
    Time m_longestGap{0};
    Time m_lastChange{0};
    Time m_shortestRun = Time::max();
    std::int64_t m_changes = 0;
};

} // namespace

GateResult runPolledGate(const Module1 &port, GateClock &clock)
{
    constexpr std::int32_t end = Meter::gateLength.count();
    std::int64_t rises = 0;

    port.REALTIME(-1);
    port.TIMEINIT();
    SampleWatch watch(clock.now());
    if (port.TIMEREAD() < end) {
        // A line that is already on when the gate opens has not risen in it.
        std::int16_t previous = port.DSR();
        watch.sample(clock.now());
        while (port.TIMEREAD() < end) {
            const std::int16_t current = port.DSR();
            const Time sampled = clock.now();
            if (current != previous) {
                rises += current > previous;
                previous = current;
                watch.change(sampled);
            } else {
                watch.sample(sampled);
            }
        }
    }
    const Time closed = clock.now();
    port.REALTIME(0);
    return watch.verdict(rises, closed);
}

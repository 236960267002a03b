// SPDX-License-Identifier: MIT
// The polled gate loop. Besides reading the stopwatch, sampling and comparing
// it reads the fine clock after each sample: that costs a fraction of a
// serial port's line read, and bounds the time between every two samples.
#include "polledgate.h"

#include <algorithm>

namespace {

using Time = GateClock::Time;

// The longest stretch the loop went without a sample, the shortest high or
// low run it saw whole, and when it saw the first and the last rise, from the
// fine clock's readings after each sample.
class SampleWatch
{
public:
    SampleWatch(Time opened, Time length) : m_opened(opened), m_last(opened), m_length(length) {}

    void sample(Time now)
    {
        m_longestGap = std::max(m_longestGap, now - m_last);
        m_last = now;
    }

    void change(Time now, bool rose)
    {
        if (rose)
            rise(now);
        sample(now);
        if (m_changes++ > 0)
            m_shortestRun = std::min(m_shortestRun, now - m_lastChange);
        m_lastChange = now;
    }

    GateResult verdict(std::int64_t rises, Time closed)
    {
        sample(closed);
        GateResult result{rises};
        if (m_riseTimes)
            result.riseTimes = RiseTimes{m_riseTimes->first, m_riseTimes->last,
                                         std::max(m_firstRiseStretch, m_lastRiseStretch)};
        // With fewer than two changes the gate saw no whole run, and so
        // knows of none shorter than itself.
        const Time shortest = m_changes >= 2 ? m_shortestRun : m_length;
        const Time late = closed - m_opened - m_length;
        if (late >= shortest)
            doubt(result, GateDoubt::Overrun, late, shortest);
        else if (m_longestGap >= shortest)
            doubt(result, GateDoubt::SampleGap, m_longestGap, shortest);
        return result;
    }

private:
    // A rise came after the sample before the one that saw it.
    void rise(Time now)
    {
        m_lastRiseStretch = now - m_last;
        if (!m_riseTimes) {
            m_riseTimes = RiseTimes{now, now, {}};
            m_firstRiseStretch = m_lastRiseStretch;
        }
        m_riseTimes->last = now;
    }

    static void doubt(GateResult &result, GateDoubt why, Time measured, Time bound)
    {
        result.doubt = why;
        result.measured = measured.count();
        result.bound = bound.count();
    }

    Time m_opened;
    Time m_last;
    Time m_length;
    Time m_longestGap{0};
    Time m_lastChange{0};
    Time m_shortestRun = Time::max();
    std::int64_t m_changes = 0;
    std::optional<RiseTimes> m_riseTimes;
    Time m_firstRiseStretch{0};
    Time m_lastRiseStretch{0};
};

} // namespace

GateResult runPolledGate(const Module1 &port, GateClock &clock, std::chrono::milliseconds length)
{
    const auto end = static_cast<std::int32_t>(length.count());
    std::int64_t rises = 0;

    port.REALTIME(-1);
    port.TIMEINIT();
    SampleWatch watch(clock.now(), length);
    if (port.TIMEREAD() < end) {
        // A line that is already on when the gate opens has not risen in it.
        std::int16_t previous = port.DSR();
        watch.sample(clock.now());
        while (port.TIMEREAD() < end) {
            const std::int16_t current = port.DSR();
            const Time sampled = clock.now();
            if (current != previous) {
                const bool rose = current > previous;
                rises += rose;
                previous = current;
                watch.change(sampled, rose);
            } else {
                watch.sample(sampled);
            }
        }
    }
    const Time closed = clock.now();
    port.REALTIME(0);
    return watch.verdict(rises, closed);
}

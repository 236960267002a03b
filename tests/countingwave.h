// SPDX-License-Identifier: MIT
// CountingWave: a square wave of a whole number of hertz that a recording
// port both shows on DSR and counts the changes of, on a scripted clock;
// for the counted gate's tests.
#pragma once

#include "fakegateclock.h"
#include "recordingport.h"

#include <cstdint>
#include <functional>

// At 50 % duty, a quarter period into its on or its off time when the clock
// reads 0. changes() counts from 0.
struct Wave
{
    std::int64_t hertz = 1000;
    bool onAtZero = true;

    std::int64_t raw(GateClock::Time t) const
    {
        // Half periods gone by, from the start of an on time.
        const __int128 halves = (__int128)t.count() * 2 * hertz + (onAtZero ? 1 : 3) * 500000000ll;
        return std::int64_t(halves / 1000000000);
    }
    bool on(GateClock::Time t) const { return raw(t) % 2 == 0; }
    long long changes(GateClock::Time t) const { return raw(t) - raw(GateClock::Time(0)); }
};

// The port counts the wave on the clock's time; `count` may spoil the count.
inline void script(RecordingPort &port, FakeGateClock &clock, const Wave &wave,
                   std::function<long long(long long exact, GateClock::Time t)> count = {})
{
    clock.step = GateClock::Time(0);
    port.dsr = [&clock, wave](int) { return std::int16_t(wave.on(clock.time)); };
    port.offerDsrChanges([&clock, wave, count](int) {
        const long long exact = wave.changes(clock.time);
        return count ? count(exact, clock.time) : exact;
    });
}

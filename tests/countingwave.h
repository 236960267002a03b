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
    // When change n, counted as changes() does, comes.
    GateClock::Time changeTime(long long n) const
    {
        const __int128 halves = n + raw(GateClock::Time(0));
        const __int128 offset = (onAtZero ? 1 : 3) * 500000000ll;
        // The first whole nanosecond at which raw() reaches the change.
        const __int128 scaled = halves * 1000000000 - offset;
        return GateClock::Time(std::int64_t((scaled + 2 * hertz - 1) / (2 * hertz)));
    }
};

// The port counts the wave on the clock's time; `count` may spoil the count.
// With `waits`, it offers DSRWAIT too, which moves the clock on to the next
// change or the deadline and gives that change's time.
inline void script(RecordingPort &port, FakeGateClock &clock, const Wave &wave,
                   std::function<long long(long long exact, GateClock::Time t)> count = {},
                   bool waits = false)
{
    clock.step = GateClock::Time(0);
    port.dsr = [&clock, wave](int) { return std::int16_t(wave.on(clock.time)); };
    port.offerDsrChanges([&clock, wave, count](int) {
        const long long exact = wave.changes(clock.time);
        return count ? count(exact, clock.time) : exact;
    });
    if (!waits)
        return;
    port.offerDsrWait([&clock, wave](std::int64_t until, std::int64_t *earliest,
                                     std::int64_t *latest) {
        const long long before = wave.changes(clock.time);
        const GateClock::Time next = wave.changeTime(before + 1);
        clock.time = std::max(clock.time, std::min(next, GateClock::Time(until)));
        const long long after = wave.changes(clock.time);
        if (after != before)
            *earliest = *latest = wave.changeTime(after).count();
        return after;
    });
}

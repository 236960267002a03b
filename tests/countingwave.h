// SPDX-License-Identifier: MIT
// CountingWave: a square wave of a whole number of hertz that a recording
// port both shows on DSR and counts the changes of, on a scripted clock;
// for the counted gate's tests.
#pragma once

#include "fakegateclock.h"
#include "recordingport.h"

#include <cstdint>
#include <functional>
#include <memory>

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

// How a scripted port's DSRWAIT times a change: not offered; exactly, as the
// simulator does; or as a serial port does, from its latest DSR reading to
// its wake-up, which comes wakeUpLate after the change.
enum class ChangeTimes { None, Exact, SinceReading };
inline constexpr GateClock::Time wakeUpLate = std::chrono::microseconds(50);

// The port counts the wave on the clock's time; `count` may spoil the count.
// With `times`, it offers DSRWAIT too, which moves the clock on to the next
// change or the deadline and gives the time of the latest change counted.
inline void script(RecordingPort &port, FakeGateClock &clock, const Wave &wave,
                   std::function<long long(long long exact, GateClock::Time t)> count = {},
                   ChangeTimes times = ChangeTimes::None)
{
    clock.step = GateClock::Time(0);
    const auto lastReading = std::make_shared<GateClock::Time>(0);
    port.dsr = [&clock, wave, lastReading](int) {
        *lastReading = clock.time;
        return std::int16_t(wave.on(clock.time));
    };
    port.offerDsrChanges([&clock, wave, count](int) {
        const long long exact = wave.changes(clock.time);
        return count ? count(exact, clock.time) : exact;
    });
    if (times == ChangeTimes::None)
        return;
    port.offerDsrWait([&clock, wave, times, lastReading](std::int64_t until, std::int64_t *earliest,
                                                         std::int64_t *latest) {
        const GateClock::Time late = times == ChangeTimes::Exact ? GateClock::Time(0) : wakeUpLate;
        const long long before = wave.changes(*lastReading);
        const GateClock::Time next = wave.changeTime(before + 1) + late;
        clock.time = std::max(clock.time, std::min(next, GateClock::Time(until)));
        const long long after = wave.changes(clock.time - late);
        if (after != before) {
            *earliest = (times == ChangeTimes::Exact ? wave.changeTime(after) : *lastReading).count();
            *latest = (times == ChangeTimes::Exact ? wave.changeTime(after) : clock.time).count();
        }
        *lastReading = clock.time;
        return after;
    });
}

// SPDX-License-Identifier: MIT
// Counting through the 8250 driver: in the UART's loopback mode DTR drives
// DSR, so a second thread toggling DTR at a known rate is a signal source,
// and a gate on libport's stopwatch and DSR counts its rising edges. The
// gate also times its samples: one that never went as long as the source's
// shortest run between two of them saw every edge, and its count must be
// exact; one held off longer, as a host with other work on it holds off the
// emulated CPUs, may have missed edges but never counts one that was not
// there.
#include "check.h"
#include "dsr_wave.h"
#include "port.h"
#include "uart.h"

#include <stdint.h>
#include <time.h>

static int64_t now_ns(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (int64_t)t.tv_sec * 1000000000 + t.tv_nsec;
}

// One gate and what the wave did during it.
struct reading {
    long counted;
    // The fewest and the most rises the wave can have made from the gate's
    // first sample to its last, as dsr_changes brackets them. The fewest
    // allows for one change between each end's sample and its reading of the
    // wave's count, which holds for an undisturbed gate.
    long fewest;
    long most;
    // The longest time two consecutive events of the gate (its samples and
    // its readings of the wave's count) can have lain apart: each lies
    // between the clock readings before and after it.
    int64_t longest_gap_ns;
};

struct gap_clock {
    int64_t earlier; // the clock before the last event
    int64_t later;   // the clock after it
    int64_t longest_gap_ns;
};

// After each event: it lay after `later`, the one before it after `earlier`.
static void tick(struct gap_clock *clock)
{
    int64_t now = now_ns();
    if (now - clock->earlier > clock->longest_gap_ns)
        clock->longest_gap_ns = now - clock->earlier;
    clock->earlier = clock->later;
    clock->later = now;
}

// The meter's gate: real-time priority, stopwatch zeroed, DSR sampled until
// 1000 ms have passed; the first sample is the baseline, never a rise.
static struct reading gate(struct dsr_wave *wave)
{
    struct reading reading = { 0 };
    REALTIME(-1);
    TIMEINIT();
    struct gap_clock clock = { now_ns(), 0, 0 };
    struct dsr_changes first = dsr_wave_changes(wave);
    clock.later = now_ns();
    int16_t last = DSR();
    tick(&clock);
    while (TIMEREAD() < 1000) {
        int16_t level = DSR();
        tick(&clock);
        if (level > 0 && last == 0)
            ++reading.counted;
        last = level;
    }
    struct dsr_changes end = dsr_wave_changes(wave);
    tick(&clock);
    REALTIME(0);
    reading.fewest = dsr_rises_after(end.done - 1) - dsr_rises_after(first.begun + 1);
    reading.most = dsr_rises_after(end.begun) - dsr_rises_after(first.done);
    reading.longest_gap_ns = clock.longest_gap_ns;
    return reading;
}

// What a rate asks for: gates until one is undisturbed, `attempts` at most,
// and whether one must be. Runs of 50 ms, at 10 Hz, outlast the stops a
// loaded host gives; runs of 0.9 ms or 50 us may not.
struct rate {
    long hz;
    int attempts;
    bool undisturbed_required;
};

// Runs the gates of one rate on a wave of whole runs, none shorter than half
// its period; true when one was undisturbed and exact.
static bool check_rate(int fd, const struct rate *rate)
{
    const int64_t shortest_run_ns = 500000000 / rate->hz;
    struct dsr_wave *wave = dsr_wave_start(fd, rate->hz, DSR_PACE_WHOLE_RUNS);
    check(wave != NULL, "loopback", "%ld Hz wave on DTR", rate->hz);
    if (wave == NULL)
        return false;
    // A few periods for the wave to settle before the gate.
    struct timespec settle = { 0, 20000000 };
    nanosleep(&settle, NULL);
    bool exact = false;
    for (int attempt = 1; attempt <= rate->attempts && !exact; ++attempt) {
        struct reading r = gate(wave);
        bool undisturbed = r.longest_gap_ns < shortest_run_ns;
        check(r.counted <= r.most, "loopback",
              "%ld Hz, gate %d: counted %ld, at most %ld rises issued", rate->hz, attempt,
              r.counted, r.most);
        if (undisturbed) {
            check(r.counted >= r.fewest, "loopback",
                  "%ld Hz, gate %d: undisturbed (samples at most %lld us apart, runs %lld us), "
                  "counted %ld of %ld to %ld issued",
                  rate->hz, attempt, (long long)(r.longest_gap_ns / 1000),
                  (long long)(shortest_run_ns / 1000), r.counted, r.fewest, r.most);
            exact = r.counted >= r.fewest;
        } else {
            note("loopback %ld Hz, gate %d: held off for %lld us, longer than a run of %lld us; "
                 "counted %ld of %ld to %ld issued",
                 rate->hz, attempt, (long long)(r.longest_gap_ns / 1000),
                 (long long)(shortest_run_ns / 1000), r.counted, r.fewest, r.most);
        }
    }
    dsr_wave_stop(wave);
    if (rate->undisturbed_required)
        check(exact, "loopback", "%ld Hz: an undisturbed gate in %d", rate->hz, rate->attempts);
    return exact;
}

int main(void)
{
    uart_map(UART_ABSENT_PATH, UART_DEVICE);
    check(OPENCOM("COM2,1200,N,8,1") != 0, "loopback", "COM2 open");
    int fd = dsr_loop_open();
    check(fd >= 0, "loopback", "%s open in loopback", UART_DEVICE);
    if (fd < 0)
        return check_status();

    // The rates the meter is for, then higher ones to see how far source and
    // gate go undisturbed here.
    static const struct rate rates[] = {
        { 10, 4, true },      { 555, 3, false },    { 1000, 1, false },  { 2000, 1, false },
        { 5000, 1, false },   { 10000, 3, false },  { 20000, 1, false }, { 50000, 1, false },
        { 100000, 1, false }, { 200000, 1, false },
    };
    long exact = 0;
    for (size_t i = 0; i < sizeof rates / sizeof rates[0]; ++i) {
        if (check_rate(fd, &rates[i]))
            exact = rates[i].hz;
    }
    note("loopback: highest rate counted exactly by an undisturbed gate: %ld Hz", exact);

    dsr_loop_close(fd);
    CLOSECOM();
    return check_status();
}

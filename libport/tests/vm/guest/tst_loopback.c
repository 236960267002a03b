// SPDX-License-Identifier: MIT
// Counting through the 8250 driver: in the UART's loopback mode DTR drives
// DSR, so a second thread toggling DTR at a known rate is a signal source,
// and the gate counts its rising edges exactly as the meter does.
#include "check.h"
#include "port.h"
#include "uart.h"

#include <pthread.h>
#include <stdatomic.h>
#include <stdint.h>
#include <time.h>

struct source {
    int64_t half_period_ns;
    atomic_bool running;
    atomic_long rises; // rising edges issued so far
};

static int64_t now_ns(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (int64_t)t.tv_sec * 1000000000 + t.tv_nsec;
}

// Toggles DTR every half period, busy-waiting on the clock: sleeping is far
// too coarse under emulation. Each level change is due at a fixed time, so a
// late one is not carried over into the rate.
static void *toggle_dtr(void *arg)
{
    struct source *source = arg;
    int16_t level = 0;
    DTR(level);
    int64_t due = now_ns();
    while (atomic_load(&source->running)) {
        due += source->half_period_ns;
        while (now_ns() < due && atomic_load(&source->running)) {
        }
        level = !level;
        DTR(level);
        if (level)
            atomic_fetch_add(&source->rises, 1);
    }
    return NULL;
}

// The meter's gate: real-time priority, stopwatch zeroed, DSR sampled until
// 1000 ms have passed; the first sample is the baseline, never a rise.
static long gate(void)
{
    long count = 0;
    REALTIME(-1);
    TIMEINIT();
    int16_t last = DSR();
    while (TIMEREAD() < 1000) {
        int16_t level = DSR();
        if (level > 0 && last == 0)
            ++count;
        last = level;
    }
    REALTIME(0);
    return count;
}

struct reading {
    long issued;
    long counted;
};

static struct reading measure(long rate_hz)
{
    struct source source = { .half_period_ns = 500000000 / rate_hz };
    atomic_init(&source.running, true);
    atomic_init(&source.rises, 0);
    pthread_t thread;
    struct reading reading = { -1, -1 };
    if (pthread_create(&thread, NULL, toggle_dtr, &source) != 0)
        return reading;
    // A few periods for the source to settle before the gate.
    struct timespec settle = { 0, 20000000 };
    nanosleep(&settle, NULL);
    long before = atomic_load(&source.rises);
    reading.counted = gate();
    reading.issued = atomic_load(&source.rises) - before;
    atomic_store(&source.running, false);
    pthread_join(thread, NULL);
    return reading;
}

int main(void)
{
    uart_map(UART_ABSENT_PATH, UART_DEVICE);
    check(OPENCOM("COM2,1200,N,8,1") != 0, "loopback", "COM2 open");
    check(uart_watch(), "loopback", "UART watched");
    check(uart_set_loopback(true), "loopback", "loopback on");

    // The required rates, then higher ones to see how far source and gate
    // keep up here. Under emulation the gate is now and then held off for a
    // few milliseconds and misses edges, but it never sees one that was not
    // there.
    static const struct {
        long hz;
        bool required;
    } rates[] = {
        { 10, true },     { 555, true },     { 1000, false },   { 2000, false },
        { 5000, false },  { 10000, true },   { 20000, false },  { 50000, false },
        { 100000, false }, { 200000, false },
    };
    long exact = 0, sustained = 0;
    for (size_t i = 0; i < sizeof rates / sizeof rates[0]; ++i) {
        long hz = rates[i].hz;
        struct reading r = measure(hz);
        bool source_kept_up = r.issued >= hz * 95 / 100;
        bool never_over = r.counted <= r.issued + 1;
        bool most = r.counted * 100 >= r.issued * 95;
        if (rates[i].required) {
            check(source_kept_up, "loopback", "%ld Hz source issued %ld rises", hz, r.issued);
            check(never_over && most, "loopback", "%ld Hz: counted %ld of %ld issued", hz,
                  r.counted, r.issued);
        } else {
            note("loopback %ld Hz: counted %ld of %ld issued", hz, r.counted, r.issued);
        }
        if (source_kept_up && never_over && most)
            sustained = hz;
        if (source_kept_up && never_over && r.counted >= r.issued - 1)
            exact = hz;
    }
    note("loopback: highest rate counted within 95 %%: %ld Hz; exactly: %ld Hz", sustained, exact);

    check(uart_set_loopback(false), "loopback", "loopback off");
    uart_unwatch();
    CLOSECOM();
    return check_status();
}

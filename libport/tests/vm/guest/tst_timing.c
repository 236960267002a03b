// SPDX-License-Identifier: MIT
// The stopwatch in the guest: TIMEREAD against the emulated CMOS clock, which
// QEMU drives from the host's clock and not from the guest's, and the
// course of TIMEREAD through one 1000 ms gate. A host with other work on it
// stops the emulated CPUs for milliseconds now and then; the checks allow
// for each stop the guest can see, and for no more.
#include "check.h"
#include "port.h"

#include <fcntl.h>
#include <linux/rtc.h>
#include <stdint.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

static int64_t now_ns(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (int64_t)t.tv_sec * 1000000000 + t.tv_nsec;
}

// Busy-waits until the clock's seconds change; false when it cannot be read.
// The change came at most *late_ns before this returns: between the last
// reading of the old second and the first of the new one.
static bool next_rtc_second(int rtc, int64_t *late_ns)
{
    struct rtc_time start, now;
    if (ioctl(rtc, RTC_RD_TIME, &start) != 0)
        return false;
    int64_t before;
    do {
        before = now_ns();
        if (ioctl(rtc, RTC_RD_TIME, &now) != 0)
            return false;
    } while (now.tm_sec == start.tm_sec);
    *late_ns = now_ns() - before;
    return true;
}

// TIMEINIT at a change of the clock's seconds, TIMEREAD at a later one: the
// seconds between them, each end late by as much as the guest took to see
// its change.
static void check_against_rtc(void)
{
    enum { SECONDS = 2, TOLERANCE_MS = 50 };
    int rtc = open("/dev/rtc0", O_RDONLY | O_CLOEXEC);
    check(rtc >= 0, "stopwatch", "/dev/rtc0 open");
    if (rtc < 0)
        return;
    int64_t opening_late = 0, closing_late = 0;
    bool read = next_rtc_second(rtc, &opening_late);
    TIMEINIT();
    for (int i = 0; read && i < SECONDS; ++i)
        read = next_rtc_second(rtc, &closing_late);
    int32_t elapsed = TIMEREAD();
    close(rtc);
    check(read, "stopwatch", "clock readable");
    int32_t least = SECONDS * 1000 - TOLERANCE_MS - (int32_t)(opening_late / 1000000);
    int32_t most = SECONDS * 1000 + TOLERANCE_MS + (int32_t)(closing_late / 1000000);
    check(elapsed >= least && elapsed <= most, "stopwatch",
          "%d ms over %d s of the host-driven clock (%d to %d allowed)", elapsed, SECONDS, least,
          most);
}

// Through one gate TIMEREAD starts at 0, never goes back, and steps through
// the whole milliseconds one by one: a step of N ms comes only across more
// than N - 1 ms between two readings, as the guest's own clock times them. A
// coarse clock would step further while the loop ran freely.
static void check_gate_course(void)
{
    enum { GATE_MS = 1000 };
    REALTIME(-1);
    TIMEINIT();
    // The previous reading lay between `earlier` and `later`.
    int64_t earlier = now_ns();
    int32_t first = TIMEREAD();
    int64_t later = now_ns();
    int32_t last = first;
    long backwards = 0, leaps = 0, distinct = 1, samples = 1;
    while (last < GATE_MS) {
        int32_t now = TIMEREAD();
        int64_t after = now_ns();
        if (now < last)
            ++backwards;
        else if (now > last)
            ++distinct;
        if ((int64_t)(now - last - 1) * 1000000 >= after - earlier)
            ++leaps;
        last = now;
        earlier = later;
        later = after;
        ++samples;
    }
    REALTIME(0);
    check(first == 0, "gate", "TIMEREAD right after TIMEINIT reads %d", first);
    check(backwards == 0, "gate", "TIMEREAD went back %ld times in %ld samples", backwards,
          samples);
    check(leaps == 0, "gate",
          "TIMEREAD stepped further than the time between its readings %ld times, through %ld "
          "distinct readings from %d to %d ms",
          leaps, distinct, first, last);
}

int main(void)
{
    check_against_rtc();
    check_gate_course();
    return check_status();
}

// SPDX-License-Identifier: MIT
// The stopwatch in the guest: TIMEREAD against the emulated CMOS clock, which
// QEMU drives from the host's clock and not from the guest's, and the
// course of TIMEREAD through one 1000 ms gate.
#include "check.h"
#include "port.h"

#include <fcntl.h>
#include <linux/rtc.h>
#include <sys/ioctl.h>
#include <unistd.h>

// Busy-waits until the clock's seconds change; false when it cannot be read.
static bool next_rtc_second(int rtc)
{
    struct rtc_time start, now;
    if (ioctl(rtc, RTC_RD_TIME, &start) != 0)
        return false;
    do {
        if (ioctl(rtc, RTC_RD_TIME, &now) != 0)
            return false;
    } while (now.tm_sec == start.tm_sec);
    return true;
}

static void check_against_rtc(void)
{
    enum { SECONDS = 2, TOLERANCE_MS = 50 };
    int rtc = open("/dev/rtc0", O_RDONLY | O_CLOEXEC);
    check(rtc >= 0, "stopwatch", "/dev/rtc0 open");
    if (rtc < 0)
        return;
    bool read = next_rtc_second(rtc);
    TIMEINIT();
    for (int i = 0; read && i < SECONDS; ++i)
        read = next_rtc_second(rtc);
    int32_t elapsed = TIMEREAD();
    close(rtc);
    check(read, "stopwatch", "clock readable");
    check(elapsed >= SECONDS * 1000 - TOLERANCE_MS && elapsed <= SECONDS * 1000 + TOLERANCE_MS,
          "stopwatch", "%d ms over %d s of the host-driven clock", elapsed, SECONDS);
}

// Through one gate TIMEREAD starts at 0, never goes back, and steps through
// the whole milliseconds one by one: a coarse clock would skip most of them.
static void check_gate_course(void)
{
    enum { GATE_MS = 1000, MOST_MS = 900 };
    REALTIME(-1);
    TIMEINIT();
    int32_t first = TIMEREAD();
    int32_t last = first;
    long backwards = 0, distinct = 1, samples = 1;
    while (last < GATE_MS) {
        int32_t now = TIMEREAD();
        if (now < last)
            ++backwards;
        else if (now > last)
            ++distinct;
        last = now;
        ++samples;
    }
    REALTIME(0);
    check(first == 0, "gate", "TIMEREAD right after TIMEINIT reads %d", first);
    check(backwards == 0, "gate", "TIMEREAD went back %ld times in %ld samples", backwards,
          samples);
    check(distinct >= MOST_MS, "gate", "%ld distinct readings from %d to %d ms", distinct,
          first, last);
}

int main(void)
{
    check_against_rtc();
    check_gate_course();
    return check_status();
}

// SPDX-License-Identifier: MIT
// Counted DSR changes on a serial line. The kernel's UART drivers count a DSR
// change (icount.dsr, read with TIOCGICOUNT) only while the port's
// modem-status interrupt is on; TIOCMIWAIT turns it on and it stays on until
// a termios change. USB adapters see the lines only in status reports and
// count at most one change per report, so they are not counted here.
#define _GNU_SOURCE
#include "serial_count.h"

#include <limits.h>
#include <linux/serial.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <time.h>
#include <unistd.h>

// How often the timer cuts the wait short; the first tick may come before
// the wait starts, the next one ends it.
#define WAIT_TICK_NS 2000000L
// Tries at reading DSR with no change counted meanwhile.
#define PAIR_ATTEMPTS 8
// A USB adapter's status reports: at most about 1000 a second, each with at
// most one change of DSR, so at most 500 rises a second.
#define USB_CEILING_HZ 500

// True when the tty's device in sysfs lies below a USB bus ("/usb1/...").
static bool below_usb_bus(int fd)
{
    struct stat info;
    if (fstat(fd, &info) != 0)
        return false;
    char link[64];
    snprintf(link, sizeof link, "/sys/dev/char/%u:%u", major(info.st_rdev), minor(info.st_rdev));
    char path[PATH_MAX];
    if (realpath(link, path) == NULL)
        return false;
    for (const char *at = strstr(path, "/usb"); at != NULL; at = strstr(at + 1, "/usb")) {
        if (at[4] >= '0' && at[4] <= '9')
            return true;
    }
    return false;
}

// A port whose interrupt the driver serves; one it polls (irq 0), as USB
// serial drivers also report, sees changes only when it looks.
static bool has_interrupt(int fd)
{
    struct serial_struct serial;
    return ioctl(fd, TIOCGSERIAL, &serial) == 0 && serial.irq != 0;
}

static bool read_raw(int fd, uint32_t *dsr)
{
    struct serial_icounter_struct counts;
    if (ioctl(fd, TIOCGICOUNT, &counts) != 0)
        return false;
    *dsr = (uint32_t)counts.dsr;
    return true;
}

static void interrupted(int signo)
{
    (void)signo;
}

// Waits for a change of RI, a line that is not expected to change, until
// the thread's own timer interrupts the wait: waiting is what turns the
// modem-status interrupt on. The signal's disposition and the thread's mask
// are put back, and a tick still pending is taken, before returning.
static void turn_on_status_interrupt(int fd)
{
    sigset_t alarm;
    sigemptyset(&alarm);
    sigaddset(&alarm, SIGALRM);
    sigset_t saved_mask;
    pthread_sigmask(SIG_BLOCK, &alarm, &saved_mask);
    struct sigaction quiet = { .sa_handler = interrupted }; // no SA_RESTART
    sigemptyset(&quiet.sa_mask);
    struct sigaction saved_action;
    sigaction(SIGALRM, &quiet, &saved_action);

    struct sigevent to_thread = { .sigev_notify = SIGEV_THREAD_ID, .sigev_signo = SIGALRM };
    to_thread._sigev_un._tid = gettid();
    timer_t timer;
    if (timer_create(CLOCK_MONOTONIC, &to_thread, &timer) == 0) {
        const struct itimerspec ticks = { .it_interval = { 0, WAIT_TICK_NS },
                                          .it_value = { 0, WAIT_TICK_NS } };
        sigset_t waiting = saved_mask;
        sigdelset(&waiting, SIGALRM);
        if (timer_settime(timer, 0, &ticks, NULL) == 0) {
            pthread_sigmask(SIG_SETMASK, &waiting, NULL);
            ioctl(fd, TIOCMIWAIT, TIOCM_RNG);
            pthread_sigmask(SIG_BLOCK, &alarm, NULL);
        }
        timer_delete(timer);
        const struct timespec none = { 0, 0 };
        while (sigtimedwait(&alarm, NULL, &none) == SIGALRM) {
        }
    }
    sigaction(SIGALRM, &saved_action, NULL);
    pthread_sigmask(SIG_SETMASK, &saved_mask, NULL);
}

void port_serial_count_open(int fd, struct port_serial_count *count)
{
    *count = (struct port_serial_count){ .usb = below_usb_bus(fd) };
    if (count->usb || !has_interrupt(fd))
        return;
    turn_on_status_interrupt(fd);
    count->counting = read_raw(fd, &count->last_raw);
}

// True when the line is not as it was at the previous reading, yet no
// change was counted since.
static bool unfollowed(const struct port_serial_count *count, bool on, long long before)
{
    return count->read_once && on != count->last_on && count->paired == before;
}

// The count belongs with the reading when it has not moved from before the
// reading to after it: every change up to the reading was counted by then.
// A change the count has not followed yet is read again, so that an
// interrupt still being served is not taken for a port that does not count.
bool port_serial_count_read_dsr(int fd, struct port_serial_count *count, bool *on)
{
    const long long before = count->paired;
    for (int attempt = 0; attempt < PAIR_ATTEMPTS; ++attempt) {
        int lines;
        uint32_t raw;
        if (ioctl(fd, TIOCMGET, &lines) != 0 || !read_raw(fd, &raw))
            return false;
        const uint32_t moved = raw - count->last_raw;
        count->total += moved;
        count->last_raw = raw;
        *on = (lines & TIOCM_DSR) != 0;
        count->paired = count->total;
        if (moved == 0 && !unfollowed(count, *on, before))
            break;
    }
    if (unfollowed(count, *on, before))
        count->counting = false;
    count->read_once = true;
    count->last_on = *on;
    return true;
}

long long port_serial_count_changes(const struct port_serial_count *count)
{
    return count->counting ? count->paired : -1;
}

long long port_serial_count_ceiling(const struct port_serial_count *count)
{
    return count->usb ? USB_CEILING_HZ : -1;
}

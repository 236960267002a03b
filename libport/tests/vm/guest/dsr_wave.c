// SPDX-License-Identifier: MIT
// A square wave on the UART's DSR input through loopback (see dsr_wave.h).
#include "dsr_wave.h"

#include "uart.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <stdatomic.h>
#include <stdint.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

struct dsr_wave {
    int fd;
    int64_t half_period_ns;
    enum dsr_pace pace;
    atomic_bool running;
    atomic_long begun;
    atomic_long done;
    pthread_t thread;
};

int dsr_loop_open(void)
{
    uart_require_guest();
    int fd = open(UART_DEVICE, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0 && ioctl(fd, TIOCMBIS, &UART_TIOCM_LOOP) != 0) {
        close(fd);
        fd = -1;
    }
    return fd;
}

void dsr_loop_close(int fd)
{
    ioctl(fd, TIOCMBIC, &UART_TIOCM_LOOP);
    close(fd);
}

static int64_t now_ns(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (int64_t)t.tv_sec * 1000000000 + t.tv_nsec;
}

static void set_dtr(int fd, bool on)
{
    static const int dtr = TIOCM_DTR;
    ioctl(fd, on ? TIOCMBIS : TIOCMBIC, &dtr);
}

// Busy-waits on the clock for each change: sleeping is far too coarse for
// these rates.
static void *toggle_dtr(void *arg)
{
    struct dsr_wave *wave = arg;
    bool on = false;
    int64_t due = now_ns();
    while (atomic_load(&wave->running)) {
        due += wave->half_period_ns;
        while (wave->half_period_ns > 0 && now_ns() < due && atomic_load(&wave->running)) {
        }
        on = !on;
        atomic_fetch_add(&wave->begun, 1);
        set_dtr(wave->fd, on);
        atomic_fetch_add(&wave->done, 1);
        if (wave->pace == DSR_PACE_WHOLE_RUNS)
            due = now_ns();
    }
    set_dtr(wave->fd, false);
    return NULL;
}

struct dsr_wave *dsr_wave_start(int fd, long rate_hz, enum dsr_pace pace)
{
    struct dsr_wave *wave = malloc(sizeof *wave);
    if (wave == NULL)
        return NULL;
    wave->fd = fd;
    wave->half_period_ns = rate_hz > 0 ? 500000000 / rate_hz : 0;
    wave->pace = pace;
    atomic_init(&wave->running, true);
    atomic_init(&wave->begun, 0);
    atomic_init(&wave->done, 0);
    set_dtr(fd, false);

    pthread_attr_t attr;
    struct sched_param normal = { .sched_priority = 0 };
    sigset_t all, previous;
    sigfillset(&all);
    bool started = pthread_attr_init(&attr) == 0;
    if (started) {
        started = pthread_attr_setinheritsched(&attr, PTHREAD_EXPLICIT_SCHED) == 0
            && pthread_attr_setschedpolicy(&attr, SCHED_OTHER) == 0
            && pthread_attr_setschedparam(&attr, &normal) == 0
            && pthread_sigmask(SIG_SETMASK, &all, &previous) == 0;
        if (started) {
            started = pthread_create(&wave->thread, &attr, toggle_dtr, wave) == 0;
            pthread_sigmask(SIG_SETMASK, &previous, NULL);
        }
        pthread_attr_destroy(&attr);
    }
    if (!started) {
        free(wave);
        return NULL;
    }
    return wave;
}

struct dsr_changes dsr_wave_changes(struct dsr_wave *wave)
{
    struct dsr_changes changes;
    changes.done = atomic_load(&wave->done);
    changes.begun = atomic_load(&wave->begun);
    return changes;
}

long dsr_rises_after(long changes)
{
    return (changes + 1) / 2;
}

void dsr_wave_stop(struct dsr_wave *wave)
{
    atomic_store(&wave->running, false);
    pthread_join(wave->thread, NULL);
    free(wave);
}

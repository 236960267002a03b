// SPDX-License-Identifier: MIT
// The sim backend: a square wave on DSR, timed by the monotonic clock from
// the moment the port was opened; the output lines are accepted and ignored.
// Its changes are counted from the wave itself, exactly, up to the time of
// the latest DSR reading.
#include "backend.h"

#include "clock.h"
#include "sim_wave.h"

#include <stdio.h>
#include <stdlib.h>

struct port_device
{
    struct port_sim_wave wave;
    uint64_t start_ns;
    uint64_t last_read_ns; // time of the latest DSR reading since the start
};

static struct port_device *sim_open(const char *source, const struct port_settings *settings,
                                    char *why, size_t why_size)
{
    (void)settings;
    struct port_sim_wave wave;
    if (!port_parse_sim(source, &wave)) {
        snprintf(why, why_size, "not a simulated signal");
        return NULL;
    }
    struct port_device *device = malloc(sizeof *device);
    if (device == NULL) {
        snprintf(why, why_size, "out of memory");
        return NULL;
    }
    device->wave = wave;
    device->start_ns = port_clock_ns();
    device->last_read_ns = 0;
    return device;
}

static void sim_close(struct port_device *device)
{
    free(device);
}

static void sim_set_line(struct port_device *device, enum port_line line, bool on)
{
    (void)device;
    (void)line;
    (void)on;
}

static bool sim_read_dsr(struct port_device *device)
{
    device->last_read_ns = port_clock_ns() - device->start_ns;
    return port_sim_level(&device->wave, device->last_read_ns);
}

static long long sim_dsr_changes(struct port_device *device)
{
    return (long long)port_sim_changes(&device->wave, device->last_read_ns);
}

static long long sim_dsr_ceiling(struct port_device *device)
{
    (void)device;
    return -1;
}

// Sleeps until the change after the latest reading, or the deadline, and
// reads again; the wave gives the time of the latest change exactly.
static long long sim_dsr_wait(struct port_device *device, uint64_t until_ns, int64_t *earliest_ns,
                              int64_t *latest_ns)
{
    const uint64_t before = port_sim_changes(&device->wave, device->last_read_ns);
    const uint64_t next_ns = device->start_ns + port_sim_change_time(&device->wave, before + 1);
    port_clock_sleep_until(next_ns < until_ns ? next_ns : until_ns);
    sim_read_dsr(device);
    const uint64_t after = port_sim_changes(&device->wave, device->last_read_ns);
    if (after != before) {
        *earliest_ns = (int64_t)(device->start_ns + port_sim_change_time(&device->wave, after));
        *latest_ns = *earliest_ns;
    }
    return (long long)after;
}

const struct port_backend port_sim_backend = {
    .open = sim_open,
    .close = sim_close,
    .set_line = sim_set_line,
    .read_dsr = sim_read_dsr,
    .dsr_changes = sim_dsr_changes,
    .dsr_ceiling = sim_dsr_ceiling,
    .dsr_wait = sim_dsr_wait,
};

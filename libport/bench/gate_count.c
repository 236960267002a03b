// SPDX-License-Identifier: MIT
// Measures libport's gate accuracy: loads libport.so by path, as the program
// does, and counts DSR rises of a sim source over one-second gates, with the
// longest pause between two samples. With --fifo the gate runs under
// SCHED_FIFO instead of REALTIME, to show the real-time throttle's pauses.
#include <dlfcn.h>
#include <sched.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

struct port_library
{
    int16_t (*OPENCOM)(const char *settings);
    void (*CLOSECOM)(void);
    int16_t (*DSR)(void);
    void (*TIMEINIT)(void);
    int32_t (*TIMEREAD)(void);
    void (*REALTIME)(int16_t on);
};

static int64_t now_ns(void)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (int64_t)now.tv_sec * 1000000000 + now.tv_nsec;
}

// Raises the gate as libport does, or under SCHED_FIFO at its highest priority.
static void raise_gate(const struct port_library *port, int fifo)
{
    if (!fifo) {
        port->REALTIME(-1);
        return;
    }
    const struct sched_param param = { .sched_priority = sched_get_priority_max(SCHED_FIFO) };
    if (sched_setscheduler(0, SCHED_FIFO, &param) != 0)
        fprintf(stderr, "gate_count: SCHED_FIFO not permitted\n");
}

static void lower_gate(const struct port_library *port, int fifo)
{
    if (!fifo) {
        port->REALTIME(0);
        return;
    }
    const struct sched_param param = { .sched_priority = 0 };
    sched_setscheduler(0, SCHED_OTHER, &param);
}

static void *symbol(void *handle, const char *name)
{
    void *address = dlsym(handle, name);
    if (address == NULL) {
        fprintf(stderr, "gate_count: %s is not exported\n", name);
        exit(1);
    }
    return address;
}

int main(int argc, char **argv)
{
    const int fifo = argc > 1 && strcmp(argv[argc - 1], "--fifo") == 0;
    argc -= fifo;
    if (argc < 2 || argc > 3 || strncmp(argv[1], "sim:", 4) != 0) {
        fprintf(stderr, "usage: gate_count sim:FREQ[,DUTY] [GATES] [--fifo]\n");
        return 2;
    }
    const int gates = argc == 3 ? atoi(argv[2]) : 5;
    // Only the sim source is ever opened: COM1 names nothing.
    setenv("PORT_COM1", "/nonexistent/gate_count", 1);
    setenv("PORT_COM2", argv[1], 1);

    void *handle = dlopen(TILVANO_LIBPORT_PATH, RTLD_NOW | RTLD_LOCAL);
    if (handle == NULL) {
        fprintf(stderr, "gate_count: %s\n", dlerror());
        return 1;
    }
    struct port_library port;
    *(void **)&port.OPENCOM = symbol(handle, "OPENCOM");
    *(void **)&port.CLOSECOM = symbol(handle, "CLOSECOM");
    *(void **)&port.DSR = symbol(handle, "DSR");
    *(void **)&port.TIMEINIT = symbol(handle, "TIMEINIT");
    *(void **)&port.TIMEREAD = symbol(handle, "TIMEREAD");
    *(void **)&port.REALTIME = symbol(handle, "REALTIME");

    if (port.OPENCOM("COM2,1200,N,8,1") == 0) {
        fprintf(stderr, "gate_count: OPENCOM refused %s\n", argv[1]);
        return 1;
    }
    for (int gate = 1; gate <= gates; ++gate) {
        long count = 0;
        long samples = 0;
        int64_t longest_gap = 0;
        raise_gate(&port, fifo);
        port.TIMEINIT();
        int16_t previous = port.DSR();
        int64_t last = now_ns();
        while (port.TIMEREAD() < 1000) {
            const int16_t level = port.DSR();
            const int64_t now = now_ns();
            if (now - last > longest_gap)
                longest_gap = now - last;
            last = now;
            count += level > 0 && previous == 0;
            previous = level;
            ++samples;
        }
        lower_gate(&port, fifo);
        printf("%s gate %d%s: %ld rises, %ld DSR samples, longest pause %.3f ms\n", argv[1],
               gate, fifo ? " (SCHED_FIFO)" : "", count, samples, (double)longest_gap / 1e6);
    }
    port.CLOSECOM();
    return 0;
}

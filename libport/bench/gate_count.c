// SPDX-License-Identifier: MIT
// Measures libport's gate accuracy: loads libport.so by path, as the program
// does, and counts DSR rises of a sim source over one-second gates.
#include <dlfcn.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

struct port_library
{
    int16_t (*OPENCOM)(const char *settings);
    void (*CLOSECOM)(void);
    int16_t (*DSR)(void);
    void (*TIMEINIT)(void);
    int32_t (*TIMEREAD)(void);
    void (*REALTIME)(int16_t on);
};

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
    if (argc < 2 || argc > 3 || strncmp(argv[1], "sim:", 4) != 0) {
        fprintf(stderr, "usage: gate_count sim:FREQ[,DUTY] [GATES]\n");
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
        port.REALTIME(-1);
        port.TIMEINIT();
        int16_t previous = port.DSR();
        while (port.TIMEREAD() < 1000) {
            const int16_t level = port.DSR();
            count += level > 0 && previous == 0;
            previous = level;
            ++samples;
        }
        port.REALTIME(0);
        printf("%s gate %d: %ld rises, %ld DSR samples\n", argv[1], gate, count, samples);
    }
    port.CLOSECOM();
    return 0;
}

// SPDX-License-Identifier: MIT
// A stand-in libport.so for tests of the real program: every open succeeds,
// DSR stays off, and each call but the gate's is appended to the file named
// by FAKEPORT_LOG. Built once more without DSR to test the loader.
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#define FAKEPORT_API __attribute__((visibility("default")))

static struct timespec started;

static void record(const char *call)
{
    const char *path = getenv("FAKEPORT_LOG");
    if (!path)
        return;
    const int fd = open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    if (write(fd, call, strlen(call)) < 0 || write(fd, "\n", 1) < 0) {
        // A lost line shows up in the test that reads the log.
    }
    close(fd);
}

static void recordLevel(const char *name, int16_t level)
{
    char line[32];
    snprintf(line, sizeof line, "%s %d", name, level);
    record(line);
}

FAKEPORT_API int16_t OPENCOM(const char *settings)
{
    char line[64];
    snprintf(line, sizeof line, "OPENCOM %s", settings);
    record(line);
    return 1;
}

FAKEPORT_API void CLOSECOM(void) { record("CLOSECOM"); }
FAKEPORT_API void TXD(int16_t level) { recordLevel("TXD", level); }
FAKEPORT_API void RTS(int16_t level) { recordLevel("RTS", level); }
FAKEPORT_API void DTR(int16_t level) { recordLevel("DTR", level); }
FAKEPORT_API void REALTIME(int16_t on) { recordLevel("REALTIME", on); }

#ifndef FAKEPORT_WITHOUT_DSR
FAKEPORT_API int16_t DSR(void) { return 0; }
#endif

FAKEPORT_API void TIMEINIT(void)
{
    record("TIMEINIT");
    clock_gettime(CLOCK_MONOTONIC, &started);
}

FAKEPORT_API int32_t TIMEREAD(void)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (int32_t)((now.tv_sec - started.tv_sec) * 1000 + (now.tv_nsec - started.tv_nsec) / 1000000);
}

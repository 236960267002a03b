// SPDX-License-Identifier: MIT
// A stand-in libport.so for tests of the real program: an open succeeds but
// for the ports FAKEPORT_FAILING names ("COM1 COM2"), DSR stays off, and each
// call but the gate's is appended to the file named by FAKEPORT_LOG. Built
// once more without DSR to test the loader, and once with PORTERROR and
// PORTWARNINGS, whose texts FAKEPORT_ERROR_COMn and FAKEPORT_WARNINGS script.
// FAKEPORT_RAISE_AT_LOAD and FAKEPORT_RAISE_AT_OPEN name a signal the fake
// sends its process while it is loaded or at its first open.
#include <fcntl.h>
#include <signal.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include <unistd.h>

#define FAKEPORT_API __attribute__((visibility("default")))

static struct timespec started;

// Sends the process the signal whose number the variable holds, if set.
static void raiseNamed(const char *variable)
{
    const char *number = getenv(variable);
    if (number)
        kill(getpid(), atoi(number));
}

__attribute__((constructor)) static void loaded(void) { raiseNamed("FAKEPORT_RAISE_AT_LOAD"); }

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

#ifdef FAKEPORT_WITH_REASONS
static char error[512];

// After a failed open of COMn, FAKEPORT_ERROR_COMn; empty otherwise.
FAKEPORT_API const char *PORTERROR(void) { return error; }

// After every open, FAKEPORT_WARNINGS.
FAKEPORT_API const char *PORTWARNINGS(void)
{
    const char *warnings = getenv("FAKEPORT_WARNINGS");
    return warnings ? warnings : "";
}
#endif

FAKEPORT_API int16_t OPENCOM(const char *settings)
{
    char line[64];
    snprintf(line, sizeof line, "OPENCOM %s", settings);
    record(line);
    static int opens;
    if (opens++ == 0)
        raiseNamed("FAKEPORT_RAISE_AT_OPEN");
    char port[8];
    snprintf(port, sizeof port, "%.*s", (int)strcspn(settings, ","), settings);
    const char *failing = getenv("FAKEPORT_FAILING");
    const int fails = failing && strstr(failing, port) != NULL;
#ifdef FAKEPORT_WITH_REASONS
    char name[32];
    snprintf(name, sizeof name, "FAKEPORT_ERROR_%s", port);
    const char *reason = fails ? getenv(name) : NULL;
    snprintf(error, sizeof error, "%s", reason ? reason : "");
#endif
    return fails ? 0 : 1;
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

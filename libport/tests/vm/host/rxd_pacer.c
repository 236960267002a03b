// SPDX-License-Identifier: MIT
// The host's end of the test VM's USB serial adapter: sends the stream of
// rxd_stream.h into QEMU's telnet socket behind the adapter at its pace, then
// a break and the trailer, and writes what it sent to a file.
// Usage: rxd_pacer SOCKET TOTALS_FILE
#include "rxd_stream.h"

#include <errno.h>
#include <poll.h>
#include <stdbool.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <time.h>
#include <unistd.h>

// Telnet: a data byte 0xff goes as IAC IAC, a break as IAC BREAK (RFC 854).
enum { IAC = 0xff, IAC_BREAK = 0xf3 };

// The whole run, from QEMU's start to its end, within the VM's own limit.
static const int64_t RUN_LIMIT_NS = 300 * INT64_C(1000000000);
static const int64_t TICK_NS = 1000000;

static int64_t now_ns(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (int64_t)t.tv_sec * 1000000000 + t.tv_nsec;
}

static bool fail(const char *what)
{
    fprintf(stderr, "rxd_pacer: %s\n", what);
    return false;
}

// Connects to QEMU's listening socket, trying again until QEMU has made it.
static int connect_to(const char *path, int64_t until_ns)
{
    struct sockaddr_un address = { .sun_family = AF_UNIX };
    if (strlen(path) >= sizeof address.sun_path) {
        fail("socket path too long");
        return -1;
    }
    strcpy(address.sun_path, path);
    while (now_ns() < until_ns) {
        int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0)
            break;
        if (connect(fd, (struct sockaddr *)&address, sizeof address) == 0)
            return fd;
        int error = errno;
        close(fd);
        if (error != ENOENT && error != ECONNREFUSED)
            break;
        struct timespec pause = { 0, 50000000 };
        nanosleep(&pause, NULL);
    }
    fail("cannot connect to QEMU's socket");
    return -1;
}

// Reads from QEMU, passing over its telnet negotiation, until the guest has
// sent WANTED, or with WANTED -1 until QEMU ends the connection; false when
// QEMU ends it before WANTED came, or at the deadline.
static bool read_until(int fd, int wanted, int64_t until_ns)
{
    for (int64_t now = now_ns(); now < until_ns; now = now_ns()) {
        struct pollfd ready = { .fd = fd, .events = POLLIN };
        int timeout_ms = (int)((until_ns - now) / 1000000) + 1;
        if (poll(&ready, 1, timeout_ms) < 0 && errno != EINTR)
            return false;
        if ((ready.revents & (POLLIN | POLLHUP)) == 0)
            continue;
        unsigned char bytes[256];
        ssize_t count = read(fd, bytes, sizeof bytes);
        if (count <= 0)
            return wanted < 0;
        if (wanted >= 0 && memchr(bytes, wanted, (size_t)count) != NULL)
            return true;
    }
    return false;
}

static bool send_all(int fd, const unsigned char *bytes, size_t size)
{
    while (size > 0) {
        ssize_t sent = send(fd, bytes, size, MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        bytes += sent;
        size -= (size_t)sent;
    }
    return true;
}

// Sends bytes FROM to TO of the stream, each 0xff doubled for telnet.
static bool send_stream_bytes(int fd, long from, long to)
{
    unsigned char escaped[2 * 1024];
    while (from < to) {
        size_t size = 0;
        for (; from < to && size < sizeof escaped - 1; ++from) {
            unsigned char byte = rxd_stream_byte(from);
            escaped[size++] = byte;
            if (byte == IAC)
                escaped[size++] = IAC;
        }
        if (!send_all(fd, escaped, size))
            return false;
    }
    return true;
}

// Sends the stream in a tick of a millisecond at a time: by each tick, as
// many bytes as RXD_STREAM_RATE allows since the start, and never more. A
// blocked write (QEMU's buffer full while the guest is held off) delays the
// following ticks, which then catch up. Sets *seconds to the time it took.
static bool send_stream(int fd, double *seconds)
{
    const int64_t start = now_ns();
    long sent = 0;
    int64_t tick = start;
    while (sent < RXD_STREAM_LENGTH) {
        int64_t elapsed = now_ns() - start;
        long due = (long)((elapsed * RXD_STREAM_RATE) / 1000000000);
        if (due > RXD_STREAM_LENGTH)
            due = RXD_STREAM_LENGTH;
        if (due > sent) {
            if (!send_stream_bytes(fd, sent, due))
                return false;
            sent = due;
        }
        tick += TICK_NS;
        struct timespec at = { (time_t)(tick / 1000000000), (long)(tick % 1000000000) };
        clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, NULL);
    }
    *seconds = (double)(now_ns() - start) / 1e9;
    return true;
}

static bool write_totals(const char *path, double seconds)
{
    FILE *totals = fopen(path, "w");
    if (totals == NULL)
        return fail("cannot write the totals");
    fprintf(totals,
            "sent %d bytes of the stream in %.3f s (%.0f bytes/s, paced at %d at most), "
            "then a break and the trailer\n",
            RXD_STREAM_LENGTH, seconds, RXD_STREAM_LENGTH / seconds, RXD_STREAM_RATE);
    return fclose(totals) == 0 || fail("cannot write the totals");
}

static bool run(const char *socket_path, const char *totals_path)
{
    const int64_t until = now_ns() + RUN_LIMIT_NS;
    int fd = connect_to(socket_path, until);
    if (fd < 0)
        return false;
    unsigned char end[2 + RXD_STREAM_TRAILER_LENGTH] = { IAC, IAC_BREAK };
    memcpy(end + 2, RXD_STREAM_TRAILER, RXD_STREAM_TRAILER_LENGTH);
    double seconds = 0;
    bool done = (read_until(fd, RXD_GUEST_READY, until) || fail("the guest never read"))
        && (send_stream(fd, &seconds) || fail("QEMU stopped taking the stream"))
        && (read_until(fd, RXD_GUEST_RECEIVED, until) || fail("the guest never had the stream"))
        && (send_all(fd, end, sizeof end) || fail("QEMU did not take the break"))
        && write_totals(totals_path, seconds);
    // The adapter stays plugged in while the connection lasts: it is held
    // open until QEMU ends it, so that the guest finishes on a present device.
    if (done)
        done = read_until(fd, -1, until) || fail("QEMU did not end within the run's limit");
    close(fd);
    return done;
}

int main(int argc, char **argv)
{
    if (argc != 3) {
        fputs("usage: rxd_pacer SOCKET TOTALS_FILE\n", stderr);
        return 2;
    }
    return run(argv[1], argv[2]) ? 0 : 1;
}

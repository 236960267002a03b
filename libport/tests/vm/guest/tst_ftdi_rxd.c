// SPDX-License-Identifier: MIT
// Counting on the receive line of a USB serial adapter, QEMU's FTDI FT232BM
// under the kernel's ftdi_sio driver: the adapter's line takes in the host
// pacer's stream (rxd_stream.h). Every byte must arrive, in order, none
// added; the driver's receive flags must be off, so that no byte value is
// taken for a signal, a flow-control character or a line end; and the break
// after the stream must come as one 0x00 byte or not at all, never as a
// signal. The rate is measured from the batches' times and noted.
#include "check.h"
#include "line_settings.h"
#include "rxd_stream.h"
#include "uart.h"

#include <fcntl.h>
#include <linux/serial.h>
#include <poll.h>
#include <signal.h>
#include <stdint.h>
#include <string.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#define ADAPTER "/dev/ttyUSB0"

static const int64_t SECOND_NS = 1000000000;
// How long the USB bus may take to enumerate the adapter once its modules
// are loaded, and how long the stream may stall.
static const int ADAPTER_WAIT_S = 30;
static const int64_t STALL_NS = 20 * SECOND_NS;
// A rate whose wire would carry 960 bytes a second, far below the stream's
// pace: a stream that comes faster is not paced by the rate.
static const long long RATE_ASKED = 9600;

static int64_t now_ns(void)
{
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (int64_t)t.tv_sec * SECOND_NS + t.tv_nsec;
}

static int line = -1;

static bool receiver_open(void)
{
    line = open(ADAPTER, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    struct termios settings;
    if (line < 0 || tcgetattr(line, &settings) != 0)
        return false;
    cfmakeraw(&settings);
    settings.c_cflag |= CLOCAL | CREAD;
    return tcsetattr(line, TCSANOW, &settings) == 0;
}

static long long receiver_rate(long long baud)
{
    struct termios settings;
    if (baud != 9600 || tcgetattr(line, &settings) != 0)
        return -1;
    cfsetispeed(&settings, B9600);
    cfsetospeed(&settings, B9600);
    if (tcsetattr(line, TCSANOW, &settings) != 0 || tcflush(line, TCIFLUSH) != 0)
        return -1;
    return baud;
}

static long long receiver_read(unsigned char *bytes, long long size, int64_t until_ns,
                               int64_t *at_ns)
{
    int64_t now = now_ns();
    struct pollfd readable = { .fd = line, .events = POLLIN };
    if (now < until_ns && poll(&readable, 1, (int)((until_ns - now) / 1000000) + 1) <= 0)
        return 0;
    ssize_t count = read(line, bytes, (size_t)size);
    if (count < 0)
        return 0;
    *at_ns = now_ns();
    return count;
}

static void receiver_close(void)
{
    close(line);
}

static volatile sig_atomic_t signals_seen;

static void count_signal(int number)
{
    (void)number;
    ++signals_seen;
}

// Counts the signals a line discipline sends for a byte or a break it takes
// for one (^C, ^\, ^Z, a break with BRKINT), instead of being ended by them.
static void count_line_signals(void)
{
    struct sigaction counting = { .sa_handler = count_signal };
    sigemptyset(&counting.sa_mask);
    sigaction(SIGINT, &counting, NULL);
    sigaction(SIGQUIT, &counting, NULL);
    sigaction(SIGTSTP, &counting, NULL);
}

static bool wait_for_adapter(void)
{
    for (int tenth = 0; tenth < ADAPTER_WAIT_S * 10; ++tenth) {
        if (access(ADAPTER, F_OK) == 0)
            return true;
        struct timespec pause = { 0, 100000000 };
        nanosleep(&pause, NULL);
    }
    return false;
}

// The adapter's line as this process's controlling terminal: a byte or a
// break that the line discipline took for a signal would signal this
// process. Also the line the guest tells the pacer through.
static int open_controlling_terminal(void)
{
    if (setsid() < 0)
        return -1;
    int fd = open(ADAPTER, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0 && ioctl(fd, TIOCSCTTY, 0) != 0) {
        close(fd);
        fd = -1;
    }
    return fd;
}

static bool tell_pacer(int fd, char what)
{
    return write(fd, &what, 1) == 1 && tcdrain(fd) == 0;
}

// The receive flags the driver reads back must all be off.
static void check_receive_flags(int fd, long long rate)
{
    static const struct {
        const char *name;
        unsigned bit;
        bool local;
    } flags[] = {
        { "INPCK", INPCK, false },   { "IGNBRK", IGNBRK, false }, { "BRKINT", BRKINT, false },
        { "PARMRK", PARMRK, false }, { "IGNPAR", IGNPAR, false }, { "IXON", IXON, false },
        { "IXOFF", IXOFF, false },   { "ICRNL", ICRNL, false },   { "ISIG", ISIG, true },
        { "ICANON", ICANON, true },
    };
    struct line_settings settings;
    bool read = line_settings_read(fd, &settings);
    check(read, "rxd", "the driver's settings readable");
    if (!read)
        return;
    char on[128] = "";
    for (size_t i = 0; i < sizeof flags / sizeof flags[0]; ++i) {
        unsigned value = flags[i].local ? settings.lflag : settings.iflag;
        if (value & flags[i].bit) {
            strcat(on, " ");
            strcat(on, flags[i].name);
        }
    }
    check(on[0] == '\0', "rxd", "receive flags INPCK IGNBRK BRKINT PARMRK IGNPAR IXON IXOFF "
          "ICRNL ISIG ICANON off (on:%s)", on[0] ? on : " none");
    check(settings.input_rate == rate, "rxd", "RXDRATE gave %lld, the driver reads back %u",
          rate, settings.input_rate);
}

// What the stream's batches looked like.
struct reception {
    long received;
    long first_wrong; // position of the first byte not the stream's, -1 for none
    long batches;
    long first_batch; // bytes in the first batch
    long largest_batch;
    int64_t first_at_ns;
    int64_t last_at_ns;
    int64_t longest_gap_ns; // between two batches' times
    bool times_in_order;    // no batch's time before the one before it
    bool times_past;        // no batch's time after RXDREAD returned
};

static void take_batch(struct reception *r, const unsigned char *bytes, long count,
                       int64_t at_ns, int64_t returned_ns)
{
    for (long i = 0; i < count; ++i)
        if (r->first_wrong < 0 && bytes[i] != rxd_stream_byte(r->received + i))
            r->first_wrong = r->received + i;
    // A batch larger than one read's buffer comes over several, with one time.
    bool new_batch = r->batches == 0 || at_ns != r->last_at_ns;
    if (r->batches == 0) {
        r->first_at_ns = at_ns;
        r->first_batch = count;
    } else if (new_batch) {
        if (at_ns < r->last_at_ns)
            r->times_in_order = false;
        if (at_ns - r->last_at_ns > r->longest_gap_ns)
            r->longest_gap_ns = at_ns - r->last_at_ns;
    }
    if (new_batch)
        ++r->batches;
    if (count > r->largest_batch)
        r->largest_batch = count;
    if (at_ns > returned_ns)
        r->times_past = false;
    r->last_at_ns = at_ns;
    r->received += count;
}

// Takes in the whole stream and no byte more.
static struct reception receive_stream(void)
{
    struct reception r = { .first_wrong = -1, .times_in_order = true, .times_past = true };
    unsigned char bytes[4096];
    int64_t until = now_ns() + STALL_NS;
    while (r.received < RXD_STREAM_LENGTH) {
        long long room = RXD_STREAM_LENGTH - r.received;
        int64_t at = 0;
        long long count = receiver_read(bytes, room < (long long)sizeof bytes ? room : (long long)sizeof bytes,
                                        until, &at);
        int64_t returned = now_ns();
        if (count < 0 || (count == 0 && returned >= until))
            break;
        if (count > 0) {
            take_batch(&r, bytes, (long)count, at, returned);
            until = returned + STALL_NS;
        }
    }
    return r;
}

static void check_stream(const struct reception *r)
{
    check(r->received == RXD_STREAM_LENGTH, "rxd", "received %ld of the stream's %d bytes",
          r->received, RXD_STREAM_LENGTH);
    check(r->first_wrong < 0, "rxd", "every byte the stream's, in order (first wrong: %ld)",
          r->first_wrong);
    check(r->times_in_order, "rxd", "batch times never go back");
    check(r->times_past, "rxd", "no batch's time after RXDREAD returned it");
    double seconds = (double)(r->last_at_ns - r->first_at_ns) / 1e9;
    double rate = seconds > 0 ? (double)(r->received - r->first_batch) / seconds : 0;
    note("rxd: %ld batches of %.1f bytes on average, %ld at most, the longest %lld ms apart; "
         "%.0f bytes/s from the first batch to the last (the pacer sends %d a second at most, a "
         "wire at %lld baud carries %lld)",
         r->batches, r->batches ? (double)r->received / (double)r->batches : 0.0,
         r->largest_batch, (long long)(r->longest_gap_ns / 1000000), rate, RXD_STREAM_RATE,
         RATE_ASKED, RATE_ASKED / 10);
}

// After the stream the pacer sends a break and the trailer: the break must
// come before the trailer as one 0x00 byte, or as nothing where the adapter
// reports a break without a byte, as QEMU's does.
static void check_break(int fd)
{
    unsigned char bytes[64];
    long long got = 0;
    const int64_t until = now_ns() + STALL_NS;
    const size_t trailer = RXD_STREAM_TRAILER_LENGTH;
    while (got < (long long)sizeof bytes && now_ns() < until
           && !(got >= (long long)trailer
                && memcmp(bytes + got - trailer, RXD_STREAM_TRAILER, trailer) == 0)) {
        int64_t at = 0;
        long long count = receiver_read(bytes + got, (long long)sizeof bytes - got, until, &at);
        if (count < 0)
            break;
        got += count;
    }
    long long before = got - (long long)trailer;
    bool ended = before >= 0 && memcmp(bytes + before, RXD_STREAM_TRAILER, trailer) == 0;
    check(ended, "break", "the trailer came after it (%lld bytes after the stream)", got);
    check(ended && (before == 0 || (before == 1 && bytes[0] == 0)), "break",
          "came as %s", !ended ? "?" : before == 0 ? "no byte" : before == 1 && bytes[0] == 0 ? "one 0x00 byte" : "other bytes");
    check(signals_seen == 0, "break", "no signal from the line (%d)", (int)signals_seen);
    struct serial_icounter_struct counts;
    if (ioctl(fd, TIOCGICOUNT, &counts) == 0)
        note("break: the driver counted %d bytes received, %d breaks, %d overruns, %d buffer "
             "overruns, %d framing and %d parity errors",
             counts.rx, counts.brk, counts.overrun, counts.buf_overrun, counts.frame,
             counts.parity);
}

int main(void)
{
    uart_map("/dev/ttyUSB0,rxd", UART_ABSENT_PATH);
    count_line_signals();
    check(wait_for_adapter(), "rxd", "%s present", ADAPTER);
    check(receiver_open(), "rxd", "COM1 open on %s", ADAPTER);
    int fd = open_controlling_terminal();
    check(fd >= 0, "rxd", "%s the controlling terminal", ADAPTER);
    long long rate = receiver_rate(RATE_ASKED);
    check(rate > 0, "rxd", "RXDRATE(%lld) gives %lld", RATE_ASKED, rate);
    if (fd < 0 || rate <= 0)
        return check_status();
    check_receive_flags(fd, rate);

    check(tell_pacer(fd, RXD_GUEST_READY), "rxd", "pacer told to start");
    struct reception reception = receive_stream();
    check_stream(&reception);
    check(tell_pacer(fd, RXD_GUEST_RECEIVED), "rxd", "pacer told the stream is in");
    check_break(fd);

    close(fd);
    receiver_close();
    return check_status();
}

// SPDX-License-Identifier: MIT
// OPENCOM and CLOSECOM against the kernel's 8250 driver: the system's
// settings texts on a real UART, which sysfs shows to be a serial line, ports
// that do not exist, the console's line refused, re-opening, and exclusive use
// against a second opener, each with what PORTERROR says.
#include "check.h"
#include "other_user.h"
#include "port.h"
#include "uart.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <termios.h>
#include <unistd.h>

// Exit statuses of a second instance of this program asked to open a port.
// Refused says so in PORTERROR; other is a refusal for another reason.
enum { SECOND_OPENED = 10, SECOND_REFUSED = 20, SECOND_OTHER = 30, SECOND_NOT_RUN = 127 };
static const char SECOND_OPENER[] = "--second-opener";

static int plain_open(const char *path)
{
    int fd = open(path, O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return errno;
    close(fd);
    return 0;
}

static int second_instance(const char *settings)
{
    execl("/proc/self/exe", "tst_open", SECOND_OPENER, settings, (char *)NULL);
    return SECOND_NOT_RUN;
}

// The driver's view of the line settings after OPENCOM: 1200 baud, 8 data
// bits, no parity, one stop bit, modem lines ignored for carrier, raw.
static void check_line_settings(const char *name)
{
    struct termios settings;
    bool read = uart_watch() && uart_line_settings(&settings);
    uart_unwatch();
    check(read, name, "driver's line settings readable");
    if (!read)
        return;
    tcflag_t framing = settings.c_cflag & (CSIZE | PARENB | CSTOPB | CLOCAL | CRTSCTS);
    check(cfgetospeed(&settings) == B1200 && cfgetispeed(&settings) == B1200
              && framing == (CS8 | CLOCAL),
          name, "1200 baud 8N1, CLOCAL, no flow control (c_cflag %#o)",
          (unsigned)settings.c_cflag);
    check((settings.c_lflag & (ICANON | ECHO | ISIG)) == 0 && (settings.c_oflag & OPOST) == 0,
          name, "raw mode");
}

static void check_opens(void)
{
    static const struct {
        const char *settings;
        const char *com1;
        const char *com2;
        bool opens;
    } cases[] = {
        { "COM2,1200,N,8,1", UART_ABSENT_PATH, UART_DEVICE, true },
        { "COM1,1200,N,8,1", UART_DEVICE, UART_ABSENT_PATH, true },
        { "COM2,1200,N,8,1", UART_DEVICE, UART_EMPTY_SLOT, false },
        { "COM1,1200,N,8,1", UART_ABSENT_PATH, UART_DEVICE, false },
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        uart_map(cases[i].com1, cases[i].com2);
        const char *port = cases[i].settings[3] == '1' ? cases[i].com1 : cases[i].com2;
        int16_t result = OPENCOM(cases[i].settings);
        check((result != 0) == cases[i].opens, cases[i].settings, "on %s returns %d", port,
              result);
        check((PORTERROR()[0] == '\0') == cases[i].opens, cases[i].settings,
              "PORTERROR on %s: \"%s\"", port, PORTERROR());
        if (cases[i].opens && result != 0)
            check_line_settings(cases[i].settings);
        if (!cases[i].opens) {
            // Nothing is current: the line operations do nothing and DSR reads 0.
            TXD(1);
            RTS(1);
            DTR(1);
            check(DSR() == 0, cases[i].settings, "DSR reads 0 with no port open on %s", port);
        }
        CLOSECOM();
    }
}

// The console's line passes the class check but is refused by its sysfs
// attribute "console", before anything opens it.
static void check_console_refused(void)
{
    uart_map(UART_CONSOLE, UART_ABSENT_PATH);
    int16_t result = OPENCOM("COM1,1200,N,8,1");
    check(result == 0, "console", "on %s returns %d", UART_CONSOLE, result);
    check(strstr(PORTERROR(), ": it is the serial line of the system console") != NULL,
          "console", "PORTERROR on %s: \"%s\"", UART_CONSOLE, PORTERROR());
    CLOSECOM();
}

static void check_reopen(void)
{
    uart_map(UART_ABSENT_PATH, UART_DEVICE);
    int16_t first = OPENCOM("COM2,1200,N,8,1");
    int16_t again = OPENCOM("COM2,1200,N,8,1");
    CLOSECOM();
    int16_t after_close = OPENCOM("COM2,1200,N,8,1");
    check(first != 0 && again != 0 && after_close != 0, "reopen",
          "open %d, open over it %d, open after CLOSECOM %d", first, again, after_close);
    CLOSECOM();
}

static void check_exclusive_use(void)
{
    uart_map(UART_ABSENT_PATH, UART_DEVICE);
    int16_t held = OPENCOM("COM2,1200,N,8,1");
    check(held != 0, "exclusive", "port held");
    int refused = run_as_other_user(plain_open, UART_DEVICE);
    check(refused == EBUSY, "exclusive", "open() by another user while held: %s",
          refused > 0 ? strerror(refused) : "not refused");
    int second = run_as_other_user(second_instance, "COM2,1200,N,8,1");
    check(second == SECOND_REFUSED, "exclusive",
          "OPENCOM in a second instance while held: exit %d (%d = refused)", second,
          SECOND_REFUSED);

    // A failed OPENCOM releases the port it held.
    uart_map(UART_ABSENT_PATH, UART_ABSENT_PATH);
    OPENCOM("COM2,1200,N,8,1");
    int released = run_as_other_user(plain_open, UART_DEVICE);
    check(released == 0, "exclusive", "open() by another user after a failed OPENCOM: %s",
          strerror(released));

    uart_map(UART_ABSENT_PATH, UART_DEVICE);
    OPENCOM("COM2,1200,N,8,1");
    CLOSECOM();
    int closed = run_as_other_user(plain_open, UART_DEVICE);
    check(closed == 0, "exclusive", "open() by another user after CLOSECOM: %s",
          strerror(closed));
}

int main(int argc, char **argv)
{
    if (argc == 3 && strcmp(argv[1], SECOND_OPENER) == 0) {
        uart_require_guest();
        int16_t opened = OPENCOM(argv[2]);
        const char *reason = strstr(PORTERROR(), ": held by another program");
        CLOSECOM();
        return opened != 0 ? SECOND_OPENED : reason != NULL ? SECOND_REFUSED : SECOND_OTHER;
    }
    check_opens();
    check_console_refused();
    check_reopen();
    check_exclusive_use();
    return check_status();
}

// SPDX-License-Identifier: MIT
// The guest's UART under test seen past libport (see uart.h).
#include "uart.h"

#include <fcntl.h>
#include <linux/serial.h>
#include <linux/serial_reg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/io.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

void uart_require_guest(void)
{
    char line[4096] = "";
    FILE *cmdline = fopen("/proc/cmdline", "r");
    if (cmdline) {
        if (!fgets(line, sizeof line, cmdline))
            line[0] = '\0';
        fclose(cmdline);
    }
    for (char *word = strtok(line, " \n"); word; word = strtok(NULL, " \n"))
        if (strcmp(word, UART_GUEST_MARKER) == 0)
            return;
    fputs("not in the test VM: refusing to touch serial ports\n", stderr);
    exit(2);
}

void uart_map(const char *com1, const char *com2)
{
    uart_require_guest();
    setenv("PORT_COM1", com1, 1);
    setenv("PORT_COM2", com2, 1);
}

static int watcher = -1;

bool uart_watch(void)
{
    uart_require_guest();
    if (watcher < 0)
        watcher = open(UART_DEVICE, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    return watcher >= 0;
}

void uart_unwatch(void)
{
    if (watcher >= 0)
        close(watcher);
    watcher = -1;
}

bool uart_line_settings(struct termios *settings)
{
    return watcher >= 0 && tcgetattr(watcher, settings) == 0;
}

int uart_modem_lines(void)
{
    int lines = 0;
    return watcher >= 0 && ioctl(watcher, TIOCMGET, &lines) == 0 ? lines : -1;
}

bool uart_set_loopback(bool on)
{
    int lines = uart_modem_lines();
    if (lines < 0)
        return false;
    lines = on ? (lines | UART_TIOCM_LOOP) : (lines & ~UART_TIOCM_LOOP);
    return ioctl(watcher, TIOCMSET, &lines) == 0;
}

// I/O base of the UART as the driver reports it, with access granted once.
static int io_base(void)
{
    static int base = -1;
    struct serial_struct info;
    if (base < 0 && watcher >= 0 && ioctl(watcher, TIOCGSERIAL, &info) == 0 && info.port != 0
        && ioperm(info.port, 8, 1) == 0)
        base = (int)info.port;
    return base;
}

int uart_register(int offset)
{
    int base = io_base();
    return base < 0 ? -1 : inb((unsigned short)(base + offset));
}

bool uart_two_dsr_changes(bool held_off)
{
    int base = io_base();
    if (base < 0)
        return false;
    unsigned short ier = (unsigned short)(base + UART_IER);
    unsigned short mcr = (unsigned short)(base + UART_MCR);
    unsigned char enabled = inb(ier);
    unsigned char lines = inb(mcr);
    if (held_off)
        outb(enabled & ~UART_IER_MSI, ier);
    outb(lines ^ UART_MCR_DTR, mcr);
    outb(lines, mcr);
    if (held_off)
        outb(enabled, ier);
    return true;
}

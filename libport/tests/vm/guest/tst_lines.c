// SPDX-License-Identifier: MIT
// TXD, RTS and DTR against the kernel's 8250 driver, read back three ways:
// the driver's modem-control state (TIOCMGET), the 16550's own registers
// (MCR for DTR and RTS, the break bit of LCR for TXD), and, in loopback, the
// inputs they are wired to (DSR and CTS), also through libport's DSR.
#include "check.h"
#include "port.h"
#include "uart.h"

#include <linux/serial_reg.h>
#include <stdio.h>
#include <sys/ioctl.h>

struct line {
    const char *name;
    void (*set)(int16_t level);
    int driver_bit;   // TIOCM_* output bit, 0 where the driver has none
    int reg;          // register holding the line's state
    int reg_bit;
    int looped_input; // TIOCM_* input it drives in loopback, 0 for none
};

static const struct line lines[] = {
    { "TXD", TXD, 0, UART_LCR, UART_LCR_SBC, 0 },
    { "RTS", RTS, TIOCM_RTS, UART_MCR, UART_MCR_RTS, TIOCM_CTS },
    { "DTR", DTR, TIOCM_DTR, UART_MCR, UART_MCR_DTR, TIOCM_DSR },
};
enum { LINE_COUNT = sizeof lines / sizeof lines[0] };

// Checks every line's readbacks against the level it should have.
static void check_levels(const char *when, const int16_t levels[LINE_COUNT])
{
    int modem = uart_modem_lines();
    check(modem >= 0, when, "TIOCMGET readable");
    for (int i = 0; i < LINE_COUNT; ++i) {
        const struct line *l = &lines[i];
        bool on = levels[i] != 0;
        int reg = uart_register(l->reg);
        check(reg >= 0 && ((reg & l->reg_bit) != 0) == on, when, "%s %s in the chip (%s %#04x)",
              l->name, on ? "on" : "off", l->reg == UART_LCR ? "LCR" : "MCR", reg);
        if (l->driver_bit)
            check(modem >= 0 && ((modem & l->driver_bit) != 0) == on, when,
                  "%s %s in TIOCMGET (%#06x)", l->name, on ? "on" : "off", modem);
        if (l->looped_input)
            check(modem >= 0 && ((modem & l->looped_input) != 0) == on, when,
                  "%s looped back to %s %s", l->name, l->looped_input == TIOCM_DSR ? "DSR" : "CTS",
                  on ? "on" : "off");
    }
    bool dsr_on = levels[LINE_COUNT - 1] != 0;
    int16_t dsr = DSR();
    check(dsr_on ? dsr > 0 : dsr == 0, when, "DSR() reads %d", dsr);
}

int main(void)
{
    uart_map(UART_ABSENT_PATH, UART_DEVICE);
    check(OPENCOM("COM2,1200,N,8,1") != 0, "lines", "COM2 open");
    check(uart_watch(), "lines", "UART watched");
    check(uart_set_loopback(true), "lines", "loopback on");
    int mcr = uart_register(UART_MCR);
    check(mcr >= 0 && (mcr & UART_MCR_LOOP) != 0, "lines", "loopback in the chip (MCR %#04x)", mcr);

    // All three on, in the order the program puts them on after opening.
    TXD(1);
    RTS(1);
    DTR(1);
    check_levels("all on", (const int16_t[LINE_COUNT]){ 1, 1, 1 });

    // Each line off on its own leaves the other two on.
    for (int i = 0; i < LINE_COUNT; ++i) {
        int16_t levels[LINE_COUNT] = { 1, 1, 1 };
        levels[i] = 0;
        lines[i].set(0);
        char when[16];
        snprintf(when, sizeof when, "%s off", lines[i].name);
        check_levels(when, levels);
        lines[i].set(1);
    }

    check(uart_set_loopback(false), "lines", "loopback off");
    uart_unwatch();
    CLOSECOM();
    return check_status();
}

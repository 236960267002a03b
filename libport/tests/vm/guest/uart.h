// SPDX-License-Identifier: MIT
// The guest's UART under test seen past libport: the port mapping, its
// modem-control state, loopback mode and the chip's own registers.
#ifndef VM_UART_H
#define VM_UART_H

#include <stdbool.h>

#ifdef __cplusplus
extern "C" {
#endif

// QEMU's second emulated 16550, driven by the kernel's 8250 driver.
#define UART_DEVICE "/dev/ttyS1"
// A port the 8250 driver lists but that has no UART behind it.
#define UART_EMPTY_SLOT "/dev/ttyS3"
// QEMU's first emulated 16550, the guest's console (console=ttyS0).
#define UART_CONSOLE "/dev/ttyS0"
// A path with no device at all.
#define UART_ABSENT_PATH "/dev/no-such-port"

// Modem-control bit of the 16550's loopback mode; glibc's headers lack it.
extern const int UART_TIOCM_LOOP;

struct termios;

// Marker on the test VM's kernel command line. uart_require_guest and the
// functions below end the program when it is missing, so that a guest test
// run by mistake on a host never reaches the host's serial ports.
#define UART_GUEST_MARKER "tilvano_vm=1"

void uart_require_guest(void);

// Maps COM1 and COM2 for libport's next OPENCOM.
void uart_map(const char *com1, const char *com2);

// Opens a descriptor of our own on the UART for the functions below (root
// is not held off by the exclusive use libport takes). Like every open of a
// serial port, it raises DTR and RTS, so open it before setting the lines.
bool uart_watch(void);

// Closes that descriptor.
void uart_unwatch(void);

// The driver's line settings of the UART; false when they cannot be read.
bool uart_line_settings(struct termios *settings);

// TIOCM_* bits of the UART; -1 when they cannot be read.
int uart_modem_lines(void);

// Switches the UART's loopback mode through TIOCMSET; false on failure.
bool uart_set_loopback(bool on);

// Reads the 16550 register at OFFSET (UART_LCR, UART_MCR, ...) straight from
// the chip; -1 when the port cannot be reached. Reading LCR and MCR has no
// side effect on the driver.
int uart_register(int offset);

// Makes two changes of DSR, looped back from DTR, by two writes of the
// chip's MCR: DTR turned over and back, so the line ends as it was. HELD_OFF
// holds the chip's modem-status interrupt off across both writes, as a CPU
// busy elsewhere holds off the interrupt's service: the chip's one delta
// flag then stands for both changes and the driver counts one. Otherwise the
// driver is interrupted after the first write (Bochs takes the interrupt at
// the next instruction) and counts both. Needs uart_watch and loopback mode;
// false when the chip cannot be reached.
bool uart_two_dsr_changes(bool held_off);

#ifdef __cplusplus
}
#endif

#endif

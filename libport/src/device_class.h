// SPDX-License-Identifier: MIT
// What a character device is, told from its number through sysfs alone,
// without opening it: a serial line, or something else that must not be
// opened as one.
#ifndef TILVANO_PORT_DEVICE_CLASS_H
#define TILVANO_PORT_DEVICE_CLASS_H

#include <stdbool.h>
#include <stddef.h>
#include <sys/types.h>

#ifdef __cplusplus
extern "C" {
#endif

// True when the character device `device` is a serial line: its
// /sys/dev/char/MAJOR:MINOR belongs to the tty class (its link "subsystem"
// ends in class/tty) and has a serial driver (a link "device/driver"), as
// UARTs and USB serial adapters have and virtual consoles, /dev/tty,
// /dev/console and pseudo-terminals lack. Otherwise writes what it is
// instead ("a virtual console", ...) into kind.
bool port_is_serial_device(dev_t device, char *kind, size_t kind_size);

#ifdef __cplusplus
}
#endif

#endif

// SPDX-License-Identifier: MIT
// TIOCM_LOOP from the kernel's headers, kept apart because they clash with
// glibc's termios declarations.
#include <linux/termios.h>

#include "uart.h"

const int UART_TIOCM_LOOP = TIOCM_LOOP;

// SPDX-License-Identifier: MIT
// A serial line's settings as its driver reads them back through termios2,
// which holds any rate and not only the B* constants.
#ifndef VM_LINE_SETTINGS_H
#define VM_LINE_SETTINGS_H

#include <stdbool.h>

#ifdef __cplusplus
extern "C" {
#endif

// The input flags (c_iflag) and local flags (c_lflag) have the values of
// glibc's <termios.h> names; input_rate is in baud.
struct line_settings {
    unsigned input_rate;
    unsigned iflag;
    unsigned lflag;
};

// Reads the settings of the serial line open on FD; false when they cannot
// be read.
bool line_settings_read(int fd, struct line_settings *settings);

#ifdef __cplusplus
}
#endif

#endif

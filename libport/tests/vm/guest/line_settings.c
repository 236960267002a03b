// SPDX-License-Identifier: MIT
// A serial line's settings through termios2 (see line_settings.h), from the
// kernel's headers, kept apart because they clash with glibc's <termios.h>.
#include "line_settings.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

bool line_settings_read(int fd, struct line_settings *settings)
{
    struct termios2 line;
    if (ioctl(fd, TCGETS2, &line) != 0)
        return false;
    settings->input_rate = line.c_ispeed;
    settings->iflag = line.c_iflag;
    settings->lflag = line.c_lflag;
    return true;
}

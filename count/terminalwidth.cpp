// SPDX-License-Identifier: MIT
// The terminal's window size, TIOCGWINSZ.
#include "terminalwidth.h"

#include <sys/ioctl.h>

std::size_t terminalColumns(int fd)
{
    winsize size{};
    if (ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0)
        return defaultTerminalColumns;
    return size.ws_col;
}

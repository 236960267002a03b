// SPDX-License-Identifier: MIT
// Fd: a file descriptor that the tests close when it goes out of scope.
#pragma once

#include <unistd.h>

struct Fd
{
    int fd = -1;
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

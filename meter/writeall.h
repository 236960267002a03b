// SPDX-License-Identifier: MIT
// writeAll: writes a text to a file descriptor whole, with one write where
// it fits, so that a row reaches a pipe or `tail -f` as soon as it is made
// and lines of several writers do not interleave; and says when the reader
// has gone. Both programs write their lines through it.
#pragma once

#include <string_view>

struct WriteResult
{
    enum Status { Written, Closed, Failed };

    Status status = Written;
    // errno of a failure.
    int error = 0;
};

// Closed: the reading end of a pipe or socket is gone (EPIPE, with SIGPIPE
// ignored).
WriteResult writeAll(int fd, std::string_view text);

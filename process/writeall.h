// SPDX-License-Identifier: MIT
// writeAll: writes a text to a file descriptor whole, with one write where
// it fits, so that a row reaches a pipe or `tail -f` as soon as it is made
// and lines of several writers do not interleave; and says when the reader
// has gone, or when a stop came while the reader took nothing. Both programs
// write their lines through it.
#pragma once

#include <csignal>
#include "stopflag.h"

#include <string_view>

struct WriteResult
{
    enum Status { Written, Closed, Failed, Stopped };

    Status status = Written;
    // errno of a failure.
    int error = 0;
};

// Closed: the reading end of a pipe or socket is gone (EPIPE, with SIGPIPE
// ignored). With `stop`: the text is written only as far as `fd` takes it
// without waiting once the flag is set, by a signal that comes before or
// during a wait for a full pipe or terminal; the rest is left and the result
// is Stopped. Without it a full pipe is waited for however long it takes.
WriteResult writeAll(int fd, std::string_view text, StopFlag stop = nullptr);

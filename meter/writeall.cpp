// SPDX-License-Identifier: MIT
// Unbuffered writes, retried after a signal and after a short write.
#include "writeall.h"

#include <cerrno>
#include <unistd.h>

WriteResult writeAll(int fd, std::string_view text)
{
    while (!text.empty()) {
        const ssize_t written = write(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return {errno == EPIPE ? WriteResult::Closed : WriteResult::Failed, errno};
        // Nothing written for a text that is not empty: no progress is to be had.
        if (written == 0)
            return {WriteResult::Failed, EIO};
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

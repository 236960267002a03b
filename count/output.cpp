// SPDX-License-Identifier: MIT
// Unbuffered writes, retried after a signal and after a short write.
#include "output.h"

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
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

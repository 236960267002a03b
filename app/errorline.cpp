// SPDX-License-Identifier: MIT
// The line is written with one write() where it fits, so that lines of
// several writers do not interleave.
#include "errorline.h"

#include "programnames.h"

#include <cerrno>
#include <unistd.h>

void printErrorLine(const std::string &text)
{
    const std::string line = std::string(Texts::windowProgram) + ": " + text + '\n';
    std::size_t done = 0;
    while (done < line.size()) {
        const ssize_t written = write(STDERR_FILENO, line.data() + done, line.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        done += static_cast<std::size_t>(written);
    }
}

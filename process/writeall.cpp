// SPDX-License-Identifier: MIT
// Unbuffered writes, retried after a signal and after a short write. Where a
// stop flag is given, the wait for room is ppoll's rather than the write's:
// the signals that set the flag are handled with SA_RESTART, which restarts
// a blocked write but never a poll.
#include "writeall.h"

#include <cerrno>
#include <poll.h>
#include <unistd.h>

namespace {

// Whether `fd` takes a write now, waiting for room until `stop` is set. All
// signals are held from the look at the flag to the start of the wait, which
// lets them in, so that one coming in between ends the wait at once.
bool takesWrite(int fd, const volatile std::sig_atomic_t &stop)
{
    // poll passes over a negative descriptor, which write refuses at once.
    if (fd < 0)
        return true;
    sigset_t all;
    sigset_t previous;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &previous);
    pollfd wanted{fd, POLLOUT, 0};
    const timespec now{};
    int ready;
    do
        ready = ppoll(&wanted, 1, stop ? &now : nullptr, &previous);
    while (ready < 0 && errno == EINTR);
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    // An error or a hang-up is the write's to report.
    return ready != 0;
}

} // namespace

WriteResult writeAll(int fd, std::string_view text, StopFlag stop)
{
    while (!text.empty()) {
        if (stop && !takesWrite(fd, *stop))
            return {WriteResult::Stopped, EINTR};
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

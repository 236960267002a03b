// SPDX-License-Identifier: MIT
// GateChild: a child process that runs one gate whenever asked. Both ends
// talk over one socket pair: requests are one byte, the kind's index; replies
// are the opening time, then the outcome, as raw bytes, since both ends are
// the same program. Sent without SIGPIPE, so an end that went away is only a
// failed call.
#include "gatechild.h"

#include "clock.h"

#include <csignal>
#include <cerrno>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Calls transfer(bytes, size) until all the bytes have gone through, again
// after an interrupted call; false when the other end went away.
template <typename Byte, typename Transfer>
bool transferAll(Byte *bytes, std::size_t size, Transfer transfer)
{
    while (size > 0) {
        const ssize_t done = transfer(bytes, size);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            return false;
        bytes += done;
        size -= static_cast<std::size_t>(done);
    }
    return true;
}

bool writeAll(int fd, const void *data, std::size_t size)
{
    return transferAll(static_cast<const char *>(data), size,
                       [fd](const char *bytes, std::size_t n) {
                           return send(fd, bytes, n, MSG_NOSIGNAL);
                       });
}

bool readAll(int fd, void *data, std::size_t size)
{
    return transferAll(static_cast<char *>(data), size,
                       [fd](char *bytes, std::size_t n) { return read(fd, bytes, n); });
}

// Runs in the child: a gate for each request until the requests end. A
// source that does not open ends the child at once.
[[noreturn]] void serveGates(pid_t parent, const LoadedPort &port, const std::string &source,
                             const std::vector<GateKind> &kinds, int socket)
{
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent || !port.openSource(source))
        _exit(1);
    unsigned char kind = 0;
    while (readAll(socket, &kind, 1) && kind < kinds.size()) {
        GateChild::Outcome outcome;
        outcome.openedNs = monotonicNs();
        if (!writeAll(socket, &outcome.openedNs, sizeof outcome.openedNs))
            break;
        outcome.result = kinds[kind].run(port.table());
        outcome.closedNs = monotonicNs();
        if (!writeAll(socket, &outcome, sizeof outcome))
            break;
    }
    port.table().CLOSECOM();
    _exit(0);
}

} // namespace

GateChild::GateChild(const LoadedPort &port, const std::string &source,
                     std::vector<GateKind> kinds)
{
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return;
    const pid_t parent = getpid();
    m_pid = fork();
    if (m_pid == 0) {
        close(ends[0]);
        serveGates(parent, port, source, kinds, ends[1]);
    }
    close(ends[1]);
    m_socket = ends[0];
}

GateChild::~GateChild()
{
    if (m_socket >= 0)
        close(m_socket);
    if (m_pid > 0) {
        // Continued in case it was left stopped; it ends on the closed socket.
        kill(m_pid, SIGCONT);
        waitpid(m_pid, nullptr, 0);
    }
}

std::optional<std::int64_t> GateChild::start(std::size_t kind)
{
    const auto request = static_cast<unsigned char>(kind);
    std::int64_t openedNs = 0;
    if (!running() || !writeAll(m_socket, &request, 1)
        || !readAll(m_socket, &openedNs, sizeof openedNs))
        return std::nullopt;
    return openedNs;
}

std::optional<GateChild::Outcome> GateChild::finish()
{
    Outcome outcome;
    if (!running() || !readAll(m_socket, &outcome, sizeof outcome))
        return std::nullopt;
    return outcome;
}

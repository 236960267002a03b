// SPDX-License-Identifier: MIT
// The child gets two pipes: one for the body's result, one that stands for
// its standard output and error. The parent reads both until the child has
// closed them or the time is up.
#include "childprocess.h"

#include <QElapsedTimer>

#include <cerrno>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The user and group that the child becomes when it gives up root.
constexpr uid_t unprivilegedUser = 65534;
constexpr gid_t unprivilegedGroup = 65534;

// Exit status of a child that could not set itself up.
constexpr int setupFailed = 120;

bool dropPrivileges()
{
    const rlimit none{0, 0};
    if (setrlimit(RLIMIT_RTPRIO, &none) != 0 || setrlimit(RLIMIT_NICE, &none) != 0)
        return false;
    if (geteuid() != 0)
        return true;
    return setgroups(0, nullptr) == 0 && setgid(unprivilegedGroup) == 0
        && setuid(unprivilegedUser) == 0 && geteuid() != 0;
}

void writeAll(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written = write(fd, bytes.constData() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        done += written;
    }
}

[[noreturn]] void runChild(const std::function<QByteArray()> &body, Privileges privileges,
                           int resultEnd, int outputEnd)
{
    if (dup2(outputEnd, STDOUT_FILENO) < 0 || dup2(outputEnd, STDERR_FILENO) < 0)
        _exit(setupFailed);
    close(outputEnd);
    if (privileges == Privileges::Dropped && !dropPrivileges())
        _exit(setupFailed);
    writeAll(resultEnd, body());
    _exit(0);
}

// Reads what is ready on fd into bytes; false once the pipe is closed.
bool drain(int fd, QByteArray &bytes)
{
    char buffer[4096];
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got > 0)
        bytes.append(buffer, got);
    return got > 0 || (got < 0 && (errno == EINTR || errno == EAGAIN));
}

} // namespace

ChildResult runInChild(const std::function<QByteArray()> &body, Privileges privileges,
                       std::chrono::milliseconds allowed)
{
    ChildResult outcome;
    int result[2];
    int output[2];
    if (pipe2(result, O_CLOEXEC) != 0)
        return outcome;
    if (pipe2(output, O_CLOEXEC) != 0) {
        close(result[0]);
        close(result[1]);
        return outcome;
    }
    const pid_t child = fork();
    if (child == 0) {
        close(result[0]);
        close(output[0]);
        runChild(body, privileges, result[1], output[1]);
    }
    close(result[1]);
    close(output[1]);
    if (child < 0) {
        close(result[0]);
        close(output[0]);
        return outcome;
    }

    struct Channel
    {
        int fd;
        QByteArray *into;
        bool open;
    };
    Channel channels[] = {{result[0], &outcome.result, true}, {output[0], &outcome.output, true}};
    const auto anyOpen = [&channels] { return channels[0].open || channels[1].open; };
    QElapsedTimer clock;
    clock.start();
    while (anyOpen() && clock.elapsed() < allowed.count()) {
        pollfd polled[2];
        for (int i = 0; i < 2; ++i)
            polled[i] = {channels[i].open ? channels[i].fd : -1, POLLIN, 0};
        if (poll(polled, 2, 100) <= 0)
            continue;
        for (int i = 0; i < 2; ++i) {
            if (polled[i].revents != 0)
                channels[i].open = drain(channels[i].fd, *channels[i].into);
        }
    }
    outcome.inTime = !anyOpen();
    if (!outcome.inTime)
        kill(child, SIGKILL);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    outcome.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    close(result[0]);
    close(output[0]);
    return outcome;
}

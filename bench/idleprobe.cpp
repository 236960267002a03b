// SPDX-License-Identifier: MIT
// Starts a windowed program on Qt's offscreen platform and waits until its
// window is up: the main thread rests in the event loop's poll and uses no
// more processor time.
#include "idleprobe.h"

#include "childenvironment.h"
#include "clock.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;

// After painting its window the event loop has nothing to do; resting this
// long in poll with no processor time used means it is there.
constexpr std::int64_t settledNs = 30'000'000;
constexpr std::int64_t giveUpNs = 15'000'000'000;
constexpr auto sampleInterval = 100us;
constexpr auto exitWait = 5s;

// A file below /proc/PID, read again from the start on each read().
class ProcFile
{
public:
    ProcFile(pid_t pid, const char *name)
        : m_fd(open(("/proc/" + std::to_string(pid) + '/' + name).c_str(), O_RDONLY | O_CLOEXEC))
    {
    }
    ~ProcFile()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    ProcFile(const ProcFile &) = delete;
    ProcFile &operator=(const ProcFile &) = delete;

    std::string read() const
    {
        char buffer[4096];
        const ssize_t length = m_fd >= 0 ? pread(m_fd, buffer, sizeof buffer - 1, 0) : -1;
        return length > 0 ? std::string(buffer, static_cast<std::size_t>(length)) : std::string();
    }

private:
    int m_fd;
};

// /proc/PID/syscall names the system call the main thread waits in, or says
// "running".
bool waitsInPoll(const std::string &syscallLine)
{
    if (syscallLine.empty() || syscallLine[0] < '0' || syscallLine[0] > '9')
        return false;
    const long number = std::strtol(syscallLine.c_str(), nullptr, 10);
    return number == SYS_poll || number == SYS_ppoll;
}

double residentKiB(const std::string &status)
{
    const auto at = status.find("VmRSS:");
    return at == std::string::npos ? 0 : std::strtod(status.c_str() + at + 6, nullptr);
}

void stop(pid_t pid)
{
    kill(pid, SIGTERM);
    const std::int64_t deadline = monotonicNs() + std::chrono::nanoseconds(exitWait).count();
    while (waitpid(pid, nullptr, WNOHANG) == 0) {
        if (monotonicNs() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            return;
        }
        std::this_thread::sleep_for(1ms);
    }
}

} // namespace

std::optional<IdleStart> startUntilIdle(std::vector<std::string> command)
{
    std::vector<std::string> environment = mappedEnvironment();
    const std::vector<char *> envp = pointersTo(environment);
    const std::vector<char *> argv = pointersTo(command);

    // The program's own output (Qt's warnings) would only clutter the table.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&quiet, STDOUT_FILENO, STDERR_FILENO);

    pid_t pid = 0;
    const std::int64_t start = monotonicNs();
    const int spawned = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0)
        return std::nullopt;
    const ProcFile syscallFile(pid, "syscall");
    const ProcFile schedstat(pid, "schedstat");
    const ProcFile status(pid, "status");

    std::int64_t idleSince = -1;
    long long idleRuntime = -1;
    for (;;) {
        const std::int64_t now = monotonicNs();
        if (waitpid(pid, nullptr, WNOHANG) != 0)
            return std::nullopt; // it ended by itself
        if (now - start > giveUpNs)
            break;
        const bool inPoll = waitsInPoll(syscallFile.read());
        const long long runtime = std::strtoll(schedstat.read().c_str(), nullptr, 10);
        if (inPoll && idleSince >= 0 && runtime == idleRuntime) {
            if (now - idleSince >= settledNs) {
                const IdleStart result{static_cast<double>(idleSince - start) / 1e6,
                                       residentKiB(status.read())};
                stop(pid);
                return result;
            }
        } else {
            idleSince = inPoll ? now : -1;
            idleRuntime = runtime;
        }
        std::this_thread::sleep_for(sampleInterval);
    }
    stop(pid);
    return std::nullopt;
}

// SPDX-License-Identifier: MIT
// Another process that keeps every core busy while it exists, and at most
// for a given time, so a gate can be measured on a loaded machine.
#include "loadgenerator.h"

#include "clock.h"

#include <algorithm>
#include <csignal>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

void spinUntil(std::int64_t deadlineNs)
{
    while (monotonicNs() < deadlineNs) {
    }
}

// Runs in the child: one spinning thread per core, then exits.
[[noreturn]] void loadEveryCore(pid_t parent, std::int64_t deadlineNs)
{
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent)
        _exit(0);
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::thread> spinners;
    for (unsigned i = 1; i < cores; ++i)
        spinners.emplace_back(spinUntil, deadlineNs);
    spinUntil(deadlineNs);
    for (auto &spinner : spinners)
        spinner.join();
    _exit(0);
}

} // namespace

LoadGenerator::LoadGenerator(std::chrono::seconds limit)
{
    const pid_t parent = getpid();
    const std::int64_t deadline =
            monotonicNs() + std::chrono::duration_cast<std::chrono::nanoseconds>(limit).count();
    m_pid = fork();
    if (m_pid == 0)
        loadEveryCore(parent, deadline);
    // Give the scheduler a moment to spread the spinners over the cores.
    if (m_pid > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
}

LoadGenerator::~LoadGenerator()
{
    if (m_pid > 0) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
}

// SPDX-License-Identifier: MIT
// Another process that keeps every core busy while it exists, and at most
// for a given time, so a gate can be measured on a loaded machine.
#pragma once

#include <chrono>
#include <sys/types.h>

class LoadGenerator
{
public:
    explicit LoadGenerator(std::chrono::seconds limit);
    ~LoadGenerator();
    LoadGenerator(const LoadGenerator &) = delete;
    LoadGenerator &operator=(const LoadGenerator &) = delete;

    bool running() const { return m_pid > 0; }

private:
    pid_t m_pid = -1;
};

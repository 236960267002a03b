// SPDX-License-Identifier: MIT
// GateChild: a child process that opens a simulated source and runs one gate
// whenever asked, so that this process can stop and continue it in the
// middle of a gate, as a shell's Ctrl+Z or a debugger would.
#pragma once

#include "gatekinds.h"
#include "loadedport.h"

#include <cstdint>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

class GateChild
{
public:
    struct Outcome
    {
        GateResult result;
        // On the monotonic clock, just before the gate and just after it.
        std::int64_t openedNs = 0;
        std::int64_t closedNs = 0;
    };

    // The child runs gates of these kinds on `source`; it ends with this
    // process, or when this object goes.
    GateChild(const LoadedPort &port, const std::string &source, std::vector<GateKind> kinds);
    ~GateChild();
    GateChild(const GateChild &) = delete;
    GateChild &operator=(const GateChild &) = delete;

    bool running() const { return m_pid > 0; }
    pid_t pid() const { return m_pid; }

    // Starts a gate of kinds[kind]; the monotonic time just before it opens,
    // or nothing when the child is gone or could not open the source.
    std::optional<std::int64_t> start(std::size_t kind);
    // Waits for the started gate's end.
    std::optional<Outcome> finish();

private:
    pid_t m_pid = -1;
    int m_socket = -1;
};

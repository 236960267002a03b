// SPDX-License-Identifier: MIT
// StopSignals: while it lives, SIGINT, SIGTERM and SIGHUP ask the run to stop
// instead of ending the process, and SIGPIPE is ignored, so that a closed
// pipe shows as a failed write. Every way out then passes the port's close.
#pragma once

#include <csignal>
#include <iterator>

class StopSignals
{
public:
    // Signals the program was started with ignored, as nohup starts it with
    // SIGHUP, stay ignored. One object at a time.
    StopSignals();
    ~StopSignals();

    StopSignals(const StopSignals &) = delete;
    StopSignals &operator=(const StopSignals &) = delete;

    // Non-zero once a stop signal came.
    const volatile std::sig_atomic_t &requested() const;

private:
    static constexpr int stopping[] = {SIGINT, SIGTERM, SIGHUP};

    struct sigaction m_previous[std::size(stopping)] = {};
    struct sigaction m_previousPipe = {};
};

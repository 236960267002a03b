// SPDX-License-Identifier: MIT
// StopSignals: while it lives, SIGINT, SIGTERM and SIGHUP ask the run to stop
// instead of ending the process, and SIGPIPE is ignored, so that a closed
// pipe shows as a failed write. Every way out then passes the port's close.
#pragma once

#include "caughtsignals.h"

#include <csignal>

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
    CaughtSignals m_stopping;
    struct sigaction m_previousPipe = {};
};

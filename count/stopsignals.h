// SPDX-License-Identifier: MIT
// StopSignals: while it lives, SIGINT, SIGTERM and SIGHUP ask the run to stop
// instead of ending the process, so that every way out passes the port's
// close. (SIGPIPE is ignored from the start of main, with the standard
// streams made safe.)
#pragma once

#include "caughtsignals.h"
#include "stopflag.h"

#include <csignal>

class StopSignals
{
public:
    // Signals the program was started with ignored, as nohup starts it with
    // SIGHUP, stay ignored. One object at a time.
    StopSignals();

    StopSignals(const StopSignals &) = delete;
    StopSignals &operator=(const StopSignals &) = delete;

    // Non-zero once a stop signal came.
    StopFlag requested() const;

private:
    CaughtSignals m_stopping;
};

// SPDX-License-Identifier: MIT
// CaughtSignals: while it lives, SIGTERM, SIGINT and SIGHUP go to a handler
// of the program's instead of ending the process, so that the program ends
// through its own way out, past the port's close. Both programs catch them
// alike.
#pragma once

#include <csignal>
#include <iterator>

class CaughtSignals
{
public:
    // Catches the signals with `handler` from now on, but those the program
    // was started with ignored, as nohup starts it with SIGHUP: they stay
    // ignored. What each signal had before comes back when this goes.
    explicit CaughtSignals(void (*handler)(int));
    ~CaughtSignals();

    CaughtSignals(const CaughtSignals &) = delete;
    CaughtSignals &operator=(const CaughtSignals &) = delete;

private:
    static constexpr int caught[] = {SIGTERM, SIGINT, SIGHUP};

    struct sigaction m_previous[std::size(caught)] = {};
};

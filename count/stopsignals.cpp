// SPDX-License-Identifier: MIT
// The handler only sets a flag; the run reads it between gates.
#include "stopsignals.h"

namespace {

volatile std::sig_atomic_t stopRequested = 0;

extern "C" void onStopSignal(int)
{
    stopRequested = 1;
}

} // namespace

StopSignals::StopSignals()
{
    stopRequested = 0;
    struct sigaction action = {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(stopping); ++i) {
        if (sigaction(stopping[i], nullptr, &m_previous[i]) == 0
            && m_previous[i].sa_handler != SIG_IGN)
            sigaction(stopping[i], &action, nullptr);
    }
    struct sigaction ignore = {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, &m_previousPipe);
}

StopSignals::~StopSignals()
{
    for (std::size_t i = 0; i < std::size(stopping); ++i)
        sigaction(stopping[i], &m_previous[i], nullptr);
    sigaction(SIGPIPE, &m_previousPipe, nullptr);
}

const volatile std::sig_atomic_t &StopSignals::requested() const
{
    return stopRequested;
}

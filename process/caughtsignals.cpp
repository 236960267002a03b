// SPDX-License-Identifier: MIT
// Installing and restoring the handler of the signals that end a run.
#include "caughtsignals.h"

CaughtSignals::CaughtSignals(void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < std::size(caught); ++i) {
        if (sigaction(caught[i], nullptr, &m_previous[i]) == 0
            && m_previous[i].sa_handler != SIG_IGN)
            sigaction(caught[i], &action, nullptr);
    }
}

CaughtSignals::~CaughtSignals()
{
    for (std::size_t i = 0; i < std::size(caught); ++i)
        sigaction(caught[i], &m_previous[i], nullptr);
}

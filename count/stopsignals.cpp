// SPDX-License-Identifier: MIT
// The handler only sets a flag; the run reads it between gates.
#include "stopsignals.h"

namespace {

volatile std::sig_atomic_t stopAsked = 0;

extern "C" void onStopSignal(int)
{
    stopAsked = 1;
}

// The flag is cleared before the handler that sets it is installed.
void (*clearedStopHandler())(int)
{
    stopAsked = 0;
    return onStopSignal;
}

} // namespace

StopSignals::StopSignals() : m_stopping(clearedStopHandler()) {}

StopFlag StopSignals::requested() const
{
    return &stopAsked;
}

// SPDX-License-Identifier: MIT
// GateStop: a flag the caller of a gate sets, from a signal handler if need
// be, to end the gate before its length; the gate then says it was cut short.
#pragma once

#include <csignal>

using GateStop = const volatile std::sig_atomic_t *;

// True once there is a flag and it is set.
inline bool stopRequested(GateStop stop)
{
    return stop != nullptr && *stop != 0;
}

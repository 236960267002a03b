// SPDX-License-Identifier: MIT
// StopFlag: a flag a signal handler sets to ask a run, the gate in progress
// or a write that waits for a reader to stop; each then says it was cut
// short or stopped. None where nothing asks.
#pragma once

#include <csignal>

using StopFlag = const volatile std::sig_atomic_t *;

// True once there is a flag and it is set.
inline bool stopRequested(StopFlag stop)
{
    return stop != nullptr && *stop != 0;
}

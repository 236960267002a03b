// SPDX-License-Identifier: MIT
// Counter: what tilvano-count asks of a gate. One call runs one gate of a
// given length on the open port and says what it saw.
#pragma once

#include "gateresult.h"

#include <chrono>
#include <csignal>
#include <cstdint>
#include <optional>

struct Reading
{
    std::int64_t rises = 0;
    // The gate's length, which `rises` stand for: the polled gate runs it on
    // the library's stopwatch, the counted one scales its count to it.
    std::chrono::nanoseconds length{};
    // How the gate learnt of the rises: by sampling DSR in a loop, or from
    // the port's own count of line changes.
    GateCounting counting = GateCounting::Polled;
    // Only where the gate keeps them, and it saw at least one rise; on the
    // monotonic clock.
    std::optional<RiseTimes> riseTimes;
    // The gate itself judged its count unsure, and so did its repeats.
    bool doubtful = false;
};

class Counter
{
public:
    virtual ~Counter() = default;

    // Runs one gate of the given length at raised priority, restored before
    // it returns. Nothing when `stop` was set during the gate and the gate was
    // cut short; a gate that ran to its end gives its reading either way.
    virtual std::optional<Reading> measure(std::chrono::nanoseconds gate,
                                           const volatile std::sig_atomic_t &stop) = 0;
};

// SPDX-License-Identifier: MIT
// Counter: what tilvano-count asks of a gate. One call runs one gate of a
// given length on the open port and says what it saw.
#pragma once

#include <chrono>
#include <csignal>
#include <cstdint>
#include <optional>

// How the gate learnt of the rises: by sampling DSR in a loop, or from the
// port's own count of line changes.
enum class Counting { Polled, Counted };

// When the first and the last rise the gate saw came, on the monotonic clock.
struct RiseTimes
{
    std::chrono::steady_clock::time_point first;
    std::chrono::steady_clock::time_point last;
    // How far either time may lie from its true edge: the longer of the two
    // gaps between samples in which these rises were seen.
    std::chrono::nanoseconds uncertainty{};
};

struct Reading
{
    std::int64_t rises = 0;
    // The gate's true length, from its first sample to its last.
    std::chrono::nanoseconds length{};
    Counting counting = Counting::Polled;
    // Only where the gate keeps them, and it saw at least one rise.
    std::optional<RiseTimes> riseTimes;
    // The gate itself judged its count unsure (it was held off too long to
    // have seen every edge).
    bool doubtful = false;
};

class Counter
{
public:
    virtual ~Counter() = default;

    // Whether this counter runs gates of this length.
    virtual bool offers(std::chrono::nanoseconds gate) const = 0;

    // Runs one gate of an offered length at raised priority, restored before
    // it returns. Nothing when `stop` was set during the gate and the gate was
    // cut short; a gate that ran to its end gives its reading either way.
    virtual std::optional<Reading> measure(std::chrono::nanoseconds gate,
                                           const volatile std::sig_atomic_t &stop) = 0;
};

// SPDX-License-Identifier: MIT
// RunGateCounter: the Counter over the window's own gate, runGate(), which
// samples DSR for 1000 ms and gives the count alone.
#pragma once

#include "counter.h"
#include "module1.h"

class RunGateCounter : public Counter
{
public:
    explicit RunGateCounter(const Module1 &port) : m_port(port) {}

    bool offers(std::chrono::nanoseconds gate) const override;
    std::optional<Reading> measure(std::chrono::nanoseconds gate,
                                   const volatile std::sig_atomic_t &stop) override;

private:
    const Module1 &m_port;
};

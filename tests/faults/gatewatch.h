// SPDX-License-Identifier: MIT
// GateWatch: a port's operations passed on unchanged, with a call at each
// gate's opening (the meter asks for real-time priority as a gate opens,
// before its first DSR reading), so that a fake line can count the rises
// of each gate on its own and a test can tell how many gates ran.
#pragma once

#include "module1.h"

#include <functional>

class GateWatch
{
public:
    // Watches `port`; `opened` is called as each gate opens. One at a time.
    GateWatch(const Module1 &port, std::function<void()> opened);
    ~GateWatch();
    GateWatch(const GateWatch &) = delete;
    GateWatch &operator=(const GateWatch &) = delete;

    const Module1 &module() const { return m_module; }
    // Gates opened so far.
    int gates() const { return m_gates; }

private:
    static GateWatch *current;
    static void realTime(std::int16_t on);

    Module1 m_module;
    void (*m_realTime)(std::int16_t on);
    std::function<void()> m_opened;
    int m_gates = 0;
};

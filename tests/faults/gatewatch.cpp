// SPDX-License-Identifier: MIT
// The watched REALTIME: a gate opens when real-time priority is asked for.
#include "gatewatch.h"

GateWatch *GateWatch::current = nullptr;

GateWatch::GateWatch(const Module1 &port, std::function<void()> opened)
    : m_module(port), m_realTime(port.REALTIME), m_opened(std::move(opened))
{
    current = this;
    m_module.REALTIME = realTime;
}

GateWatch::~GateWatch()
{
    current = nullptr;
}

void GateWatch::realTime(std::int16_t on)
{
    current->m_realTime(on);
    if (on != 0) {
        ++current->m_gates;
        current->m_opened();
    }
}

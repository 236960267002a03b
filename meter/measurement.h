// SPDX-License-Identifier: MIT
// Measurement: Start arms the delay; the delay's end runs the gate, again
// where it was doubtful, and shows the reading.
#pragma once

#include "formelements.h"
#include "gateclock.h"
#include "module1.h"

#include <functional>
#include <string>

class Measurement
{
public:
    // Receives one English line, without its newline, for standard error.
    using NoteSink = std::function<void(const std::string &line)>;

    Measurement(const Module1 &port, FormElements &form, GateClock &clock = steadyGateClock(),
                NoteSink note = {})
        : m_port(port), m_form(form), m_clock(clock), m_note(std::move(note))
    {
    }

    // A press of Command1.
    void start();
    // The event of Timer1.
    void gate();

private:
    const Module1 &m_port;
    FormElements &m_form;
    GateClock &m_clock;
    NoteSink m_note;
};

// SPDX-License-Identifier: MIT
// Measurement: Start arms the delay; the delay's end runs the gate and shows
// the reading.
#pragma once

#include "formelements.h"
#include "module1.h"

class Measurement
{
public:
    Measurement(const Module1 &port, FormElements &form) : m_port(port), m_form(form) {}

    // A press of Command1.
    void start();
    // The event of Timer1.
    void gate();

private:
    const Module1 &m_port;
    FormElements &m_form;
};

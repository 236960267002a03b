// SPDX-License-Identifier: MIT
// Start and gate in the order the window shows them: lamp, readout, timer.
#include "measurement.h"

#include "gate.h"
#include "meterconstants.h"

void Measurement::start()
{
    m_form.startTimer1();
    m_form.setLampColour(Meter::lampPending);
    m_form.setReadout(Meter::measuring);
}

void Measurement::gate()
{
    const std::int64_t count = runGate(m_port);
    m_form.setLampColour(Meter::lampIdle);
    m_form.setReadout(Meter::readingText(count));
    m_form.stopTimer1();
}

// SPDX-License-Identifier: MIT
// Start and gate in the order the window shows them: lamp, readout, timer. A
// doubtful gate is run again at once, while the lamp stays green and the
// readout says "Merim"; when none was sound the last reading is shown as
// approximate and the reason noted.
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
    const auto [result, gates] = runGateRepeated(m_port, m_clock);
    m_form.setLampColour(Meter::lampIdle);
    if (!result.doubtful()) {
        m_form.setReadout(Meter::readingText(result.reading));
    } else {
        const QString text = Meter::approximateReadingText(result.reading);
        m_form.setApproximateReadout(text);
        if (m_note)
            m_note("tilvano: " + text.toStdString() + " is approximate: none of "
                   + std::to_string(gates) + " gates was sure to see every edge; in the last, "
                   + doubtReason(result));
    }
    m_form.stopTimer1();
}

// SPDX-License-Identifier: MIT
// Start and gate in the order the window shows them: lamp, readout, timer. A
// doubtful gate is run again at once, while the lamp stays green and the
// readout says "Merim"; when none was sound the last reading is shown as
// approximate and the reason noted. Either way the window learns the
// infrared carrier nearest the reading.
#include "measurement.h"

#include "gate.h"
#include "gatetexts.h"
#include "windowtexts.h"

void Measurement::start()
{
    m_form.startTimer1();
    m_form.setLamp(Lamp::Pending);
    m_form.showMeasuring();
}

void Measurement::gate()
{
    const auto [result, gates] = runGateRepeated(m_port, m_clock);
    // A one-second gate: the reading is in hertz.
    const MeterReading reading{result.reading, result.doubtful(),
                               infraredCarrier(double(result.reading))};
    m_form.setLamp(Lamp::Idle);
    m_form.showReading(reading);
    if (reading.approximate && m_note)
        m_note(Texts::Gate::approximateNote(Texts::Window::approximateReading(reading.hertz), gates,
                                            doubtReason(result)));
    m_form.stopTimer1();
}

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
    m_form.setReadout(QString::fromUtf8(Texts::Window::measuring));
}

void Measurement::gate()
{
    const auto [result, gates] = runGateRepeated(m_port, m_clock);
    // A one-second gate: the reading is in hertz.
    const std::optional<InfraredCarrier> carrier = infraredCarrier(double(result.reading));
    m_form.setLamp(Lamp::Idle);
    if (!result.doubtful()) {
        m_form.setReading(QString::fromStdString(Texts::Window::reading(result.reading)), carrier);
    } else {
        const std::string text = Texts::Window::approximateReading(result.reading);
        m_form.setApproximateReadout(QString::fromStdString(text), carrier);
        if (m_note)
            m_note(Texts::Gate::approximateNote(text, gates, doubtReason(result)));
    }
    m_form.stopTimer1();
}

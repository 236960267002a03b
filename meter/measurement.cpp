// SPDX-License-Identifier: MIT
// Start and gate in the order the window shows them: lamp, readout, timer. A
// doubtful gate is run again at once, while the lamp stays green and the
// readout says "Merim"; when none was sound the last reading is shown as
// approximate and the reason noted. Either way the window learns the
// infrared carrier nearest the reading and, from the receive line, the duty
// cycle; or that no rate of it framed the signal, noted the same way.
#include "measurement.h"

#include "gate.h"
#include "gatelength.h"
#include "gatetexts.h"
#include "windowtexts.h"

#include <cmath>

void Measurement::start()
{
    m_form.startTimer1();
    m_form.setLamp(Lamp::Pending);
    m_form.showMeasuring();
}

void Measurement::gate()
{
    const auto [result, gates] = runGateRepeated(m_port, m_clock);
    // The rises stand for the gate's length; whole hertz from them.
    constexpr std::chrono::milliseconds second = std::chrono::seconds(1);
    const std::int64_t hertz = result.reading * second.count() / Meter::gateLength.count();
    const std::optional<FrameFit> &fit = result.frames;
    const MeterReading reading{
            hertz, result.doubtful(), infraredCarrier(double(hertz)),
            fit && fit->dutyPercent ? std::optional(std::lround(*fit->dutyPercent)) : std::nullopt,
            result.outsideRates()};
    m_form.setLamp(Lamp::Idle);
    m_form.showReading(reading);
    if (reading.outsideRates && m_note)
        m_note(Texts::Gate::outsideRatesNote(gates, doubtReason(result)));
    else if (reading.approximate && m_note)
        m_note(Texts::Gate::approximateNote(Texts::Window::approximateReading(reading.hertz), gates,
                                            doubtReason(result)));
    m_form.stopTimer1();
}

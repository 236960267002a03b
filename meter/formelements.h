// SPDX-License-Identifier: MIT
// FormElements: the window elements the meter logic reads and sets; the
// window implements it, tests put a recording form in its place.
#pragma once

#include "infraredband.h"

#include <QString>

#include <chrono>
#include <optional>

// What the lamp Shape1 says: a measurement is pending (armed or running), or
// none is; the window picks the colours.
enum class Lamp { Pending, Idle };

class FormElements
{
public:
    virtual ~FormElements() = default;

    // The Exit command `i`, enabled while a port is open.
    virtual void setExitEnabled(bool enabled) = 0;

    // Selects Option1; its selection handler (the COM1 pick) runs before this returns.
    virtual void selectOption1() = 0;

    // A modal failure message with an OK button only; returns when it is closed.
    virtual void showFailure(const QString &text) = 0;

    // The lamp Shape1 and the readout Label1: a text that is no reading
    // ("Merim"), or a reading, sound or approximate. A reading's `carrier`,
    // where it lies in the infrared receivers' band, is named in the
    // readout's tooltip and description.
    virtual void setLamp(Lamp state) = 0;
    virtual void setReadout(const QString &text) = 0;
    virtual void setReading(const QString &text, const std::optional<InfraredCarrier> &carrier) = 0;
    // A reading that may be wrong, shown and described as approximate.
    virtual void setApproximateReadout(const QString &text,
                                       const std::optional<InfraredCarrier> &carrier) = 0;

    // The delay timer Timer1.
    virtual void setTimer1Interval(std::chrono::milliseconds interval) = 0;
    virtual void startTimer1() = 0;
    virtual void stopTimer1() = 0;
};

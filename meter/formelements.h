// SPDX-License-Identifier: MIT
// FormElements: the window elements the meter logic reads and sets; the
// window implements it, tests put a recording form in its place.
#pragma once

#include "infraredband.h"

#include <QString>

#include <chrono>
#include <cstdint>
#include <optional>

// What the lamp Shape1 says: a measurement is pending (armed or running), or
// none is; the window picks the colours.
enum class Lamp { Pending, Idle };

// A reading of a one-second gate, for the readout Label1; the window picks
// the words.
struct MeterReading
{
    // The frequency in whole hertz, from the rises counted in the gate.
    std::int64_t hertz = 0;
    // No gate was sure of it: shown and described as approximate.
    bool approximate = false;
    // Where the reading lies in the infrared receivers' band, the carrier
    // named in the readout's tooltip and description; none outside it.
    std::optional<InfraredCarrier> carrier;
    // The signal's high share in whole percent, where the receive line's
    // characters gave it: named after the carrier. None on DSR.
    std::optional<long> dutyPercent;
    // No rate of the receive line framed the signal: no frequency, only that
    // it lies outside the adapter's range; approximate, hertz 0.
    bool outsideRates = false;
};

class FormElements
{
public:
    virtual ~FormElements() = default;

    // The Exit command `i`, enabled while a port is open.
    virtual void setExitEnabled(bool enabled) = 0;

    // Selects Option1 as shown to the user, without picking COM1: the caller
    // opens the port itself.
    virtual void selectOption1() = 0;

    // A modal failure message with an OK button only; returns when it is closed.
    virtual void showFailure(const QString &text) = 0;

    // The lamp Shape1, and the readout Label1: a measurement is pending
    // ("Merim"), or a reading.
    virtual void setLamp(Lamp state) = 0;
    virtual void showMeasuring() = 0;
    virtual void showReading(const MeterReading &reading) = 0;

    // The delay timer Timer1; its interval is set at the end of start-up.
    virtual void setTimer1Interval(std::chrono::milliseconds interval) = 0;
    virtual void startTimer1() = 0;
    virtual void stopTimer1() = 0;
};

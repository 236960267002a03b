// SPDX-License-Identifier: MIT
// The meter's fixed values: port settings, times, lamp colours and the texts
// it shows, each defined here once.
#pragma once

#include "gatelength.h"

#include <QColor>
#include <QString>

#include <chrono>
#include <cstdint>

namespace Meter {

using namespace std::chrono_literals;

// Settings texts for OPENCOM: port, baud rate, parity, data bits, stop bits.
inline constexpr char com1Settings[] = "COM1,1200,N,8,1";
inline constexpr char com2Settings[] = "COM2,1200,N,8,1";

// Level that puts an output line on.
inline constexpr std::int16_t lineOn = 1;

// Delay between a press of Start and the gate (whose length is gateLength).
inline constexpr std::chrono::milliseconds delay = 1500ms;

inline constexpr QColor lampPending{0, 192, 0};
inline constexpr QColor lampIdle{255, 0, 0};

inline const QString com1Unreachable = QStringLiteral("COM1 ni dosegljiv");
inline const QString com2Unreachable = QStringLiteral("COM2 ni dosegljiv");
inline const QString noPort = QStringLiteral("napaka COM Interface");
inline const QString measuring = QStringLiteral("Merim     ");

// A reading: a blank where a sign would stand, the count, then " Hz".
inline QString readingText(std::int64_t count)
{
    return QStringLiteral(" %1 Hz").arg(count);
}

// A reading no gate was sure of: "~" in place of the blank.
inline QString approximateReadingText(std::int64_t count)
{
    return QStringLiteral("~%1 Hz").arg(count);
}

} // namespace Meter

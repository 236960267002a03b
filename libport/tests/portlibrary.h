// SPDX-License-Identifier: MIT
// The built libport.so loaded by path with dlopen, as the program loads it,
// and a one-second gate over its operations.
#pragma once

#include <QList>
#include <QString>

#include <cstdint>

struct PortLibrary
{
    std::int16_t (*OPENCOM)(const char *settings) = nullptr;
    void (*CLOSECOM)() = nullptr;
    void (*TXD)(std::int16_t level) = nullptr;
    void (*RTS)(std::int16_t level) = nullptr;
    void (*DTR)(std::int16_t level) = nullptr;
    std::int16_t (*DSR)() = nullptr;
    void (*TIMEINIT)() = nullptr;
    std::int32_t (*TIMEREAD)() = nullptr;
    void (*REALTIME)(std::int16_t on) = nullptr;

    // Loads the library and all nine operations; on failure says why in *error.
    bool load(QString *error);

    // The rising edges of DSR seen while TIMEREAD goes from 0 to 1000, at
    // REALTIME(-1) when raised is true.
    int gate(bool raised) const;

    // gate(raised) up to `attempts` times, until one count is within 1 of
    // expected; returns the counts seen. Repeats only make up for a gate cut
    // short by a busy machine.
    QList<int> gateNear(double expected, bool raised, int attempts = 3) const;
};

// SPDX-License-Identifier: MIT
// A stand-in port for timing the gate loop alone: DSR and TIMEREAD each read
// the monotonic clock once, as a simulated port does, and DSR counts its calls.
#include "clockport.h"

#include "clock.h"

namespace {

constexpr std::int64_t nsPerFakeMs = 100'000;
constexpr std::int64_t halfPeriodNs = 500'000; // a 1 kHz square wave on DSR

std::int64_t g_start = 0;
std::int64_t g_samples = 0;

std::int16_t openCom(const char *)
{
    return 1;
}

void closeCom() {}

void setLine(std::int16_t) {}

std::int16_t dsr()
{
    ++g_samples;
    return static_cast<std::int16_t>((monotonicNs() - g_start) / halfPeriodNs % 2);
}

void timeInit()
{
    g_start = monotonicNs();
    g_samples = 0;
}

std::int32_t timeRead()
{
    return static_cast<std::int32_t>((monotonicNs() - g_start) / nsPerFakeMs);
}

void realTime(std::int16_t) {}

} // namespace

namespace clockport {

Module1 table()
{
    return {openCom, closeCom, setLine, setLine, setLine, dsr, timeInit, timeRead, realTime};
}

std::int64_t samples()
{
    return g_samples;
}

} // namespace clockport

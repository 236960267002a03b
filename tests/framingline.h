// SPDX-License-Identifier: MIT
// FramingLine: a square wave on a port's receive line as a UART frames it at
// the rate set and a USB adapter hands its characters over, on a scripted
// clock; for the frame gate's tests.
//
// The receiver, bit by bit: a frame starts at a fall of the line as the UART
// sees it (the signal inverted, where the adapter is an RS-232 one) when the
// receiver is ready and the line is still low 0.56 bits after the fall,
// which it sees up to 1/16 bit late; it samples the data bits at 1.5 to 8.5
// bits, receives the character at the stop bit's middle, 9.5 bits, and is
// ready for the next fall from then. It hands over the data bits whatever
// the stop bit, so a low phase longer than a character gives 0x00, as a
// break does. So inside the window each period gives one character 0xFF <<
// k; above it one in every ceil(9.56 bits / period) periods; below it 0x00s.
//
// The adapter, as an FTDI one: a packet when 62 characters wait or 1 ms after
// the last packet (its latency timer), each reaching the program in order
// within a bounded jitter after.
#pragma once

#include "fakegateclock.h"
#include "recordingport.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <random>
#include <vector>

struct SquareWave
{
    // 0: the line stands still.
    double hertz = 38000;
    // The signal's high share.
    double dutyPercent = 50;
    // An RS-232 adapter, whose UART sees the signal inverted.
    bool inverted = true;
};

// A device's rates: the one it takes when asked for a rate.
using BaudTable = std::function<long long(long long asked)>;
// FTDI: 3 MHz / n, n = 1, 1.5, or 2 to 16383.875 in eighths.
BaudTable ftdiRates();
// The listed rate nearest the one asked.
BaudTable listedRates(std::vector<long long> rates);
// CP2102's table, 300 Bd to 921600 Bd; `fastest` cuts it short.
std::vector<long long> cp2102Rates(long long fastest = 921600);

class FramingLine
{
public:
    using Time = GateClock::Time;

    FramingLine(FakeGateClock &clock, SquareWave wave, BaudTable rates,
                Time jitter = std::chrono::microseconds(100), unsigned seed = 1);

    // Makes the port's RXDRATE, RXDREAD and RXDINVERTED answer from this line.
    void offerTo(RecordingPort &port);
    // What the three answer, as port.h says.
    long long rate(long long baud);
    long long read(unsigned char *bytes, long long size, std::int64_t untilNs,
                   std::int64_t *atNs);
    std::int16_t inverted() const { return m_wave.inverted ? 1 : 0; }

    // Where set, each character received passes through it: it may change
    // the character or, giving nothing, lose it.
    std::function<std::optional<unsigned char>(Time received, unsigned char character)> alter;

private:
    struct Packet
    {
        Time at;
        std::vector<unsigned char> characters;
    };

    bool lowAt(double ns) const;
    void restart();
    void receiveUntil(Time until);
    void timerUntil(Time until);
    void send(Time formed);

    FakeGateClock &m_clock;
    SquareWave m_wave;
    BaudTable m_rates;
    Time m_jitter;
    unsigned m_seed;
    std::mt19937_64 m_random;
    double m_periodNs = 0;
    double m_lowNs = 0;
    long long m_baud = 0;
    long long m_nextFall = 0;
    double m_readyNs = 0;
    std::vector<unsigned char> m_waiting;
    Time m_lastPacket{0};
    Time m_lastDelivery{0};
    std::deque<Packet> m_packets;
};

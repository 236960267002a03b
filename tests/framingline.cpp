// SPDX-License-Identifier: MIT
// The receiver frame by frame, the adapter packet by packet, both as far as
// the clock a read waits until.
#include "framingline.h"

#include <algorithm>
#include <cmath>

namespace {

using namespace std::chrono_literals;

constexpr double startCheckBits = 0.56;
constexpr double lateStartBits = 1.0 / 16;
constexpr double firstDataBits = 1.5;
constexpr double receivedBits = 9.5;
constexpr std::size_t packetCharacters = 62;
constexpr GateClock::Time latency = 1ms;
constexpr long long openedBaud = 1200;
// Where in its period the line falls: the fall of period n comes at n and a
// third periods.
constexpr double fallPhase = 1.0 / 3;

// How late the receiver sees fall n, as a share of its 1/16 bit: fixed for
// each fall, so that no read order changes it.
double lateShare(long long fall, unsigned seed)
{
    std::uint64_t z = static_cast<std::uint64_t>(fall) + 0x9E3779B97F4A7C15ull * (seed + 1);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<double>(z >> 11) / 9007199254740992.0;
}

} // namespace

BaudTable ftdiRates()
{
    return [](long long asked) -> long long {
        if (asked <= 0)
            return -1;
        const double n = 3e6 / static_cast<double>(asked);
        const double eighths = std::clamp(std::round(n * 8) / 8, 2.0, 16383.875);
        const double divisor = n < 1.25 ? 1 : n < 1.75 ? 1.5 : eighths;
        return std::llround(3e6 / divisor);
    };
}

BaudTable listedRates(std::vector<long long> rates)
{
    return [rates](long long asked) -> long long {
        if (asked <= 0 || rates.empty())
            return -1;
        return *std::min_element(rates.begin(), rates.end(), [asked](long long a, long long b) {
            return std::llabs(a - asked) < std::llabs(b - asked);
        });
    };
}

std::vector<long long> cp2102Rates(long long fastest)
{
    std::vector<long long> rates = {300,    600,    1200,   1800,   2400,   4000,   4800,   7200,
                                    9600,   14400,  16000,  19200,  28800,  38400,  51200,  56000,
                                    57600,  64000,  76800,  115200, 128000, 153600, 230400, 250000,
                                    256000, 460800, 500000, 576000, 921600};
    rates.erase(std::remove_if(rates.begin(), rates.end(),
                               [fastest](long long rate) { return rate > fastest; }),
                rates.end());
    return rates;
}

FramingLine::FramingLine(FakeGateClock &clock, SquareWave wave, BaudTable rates, Time jitter,
                         unsigned seed)
    : m_clock(clock), m_wave(wave), m_rates(std::move(rates)), m_jitter(jitter), m_seed(seed),
      m_random(seed)
{
    if (wave.hertz > 0) {
        m_periodNs = 1e9 / wave.hertz;
        const double uartLow = wave.inverted ? wave.dutyPercent : 100 - wave.dutyPercent;
        m_lowNs = m_periodNs * uartLow / 100;
    }
    // As the port opened: at 1200 Bd.
    m_baud = m_rates(openedBaud);
    restart();
}

void FramingLine::offerTo(RecordingPort &port)
{
    port.offerRxd([this](long long baud) { return rate(baud); },
                  [this](unsigned char *bytes, long long size, std::int64_t until,
                         std::int64_t *at) { return read(bytes, size, until, at); },
                  [this] { return inverted(); });
}

long long FramingLine::rate(long long baud)
{
    if (baud == 0)
        return m_baud;
    const long long taken = m_rates(baud);
    if (taken > 0) {
        m_baud = taken;
        restart();
    }
    return taken;
}

bool FramingLine::lowAt(double ns) const
{
    const double phase = ns / m_periodNs - fallPhase;
    return (phase - std::floor(phase)) * m_periodNs < m_lowNs;
}

void FramingLine::restart()
{
    const Time now = m_clock.time;
    m_waiting.clear();
    m_packets.clear();
    m_lastPacket = now;
    m_lastDelivery = now;
    m_readyNs = static_cast<double>(now.count());
    m_nextFall = m_periodNs > 0
            ? static_cast<long long>(std::ceil(m_readyNs / m_periodNs - fallPhase))
            : 0;
}

void FramingLine::send(Time formed)
{
    const double share = std::generate_canonical<double, 53>(m_random);
    const Time delivered = std::max(
            m_lastDelivery, formed + Time(static_cast<std::int64_t>(share * m_jitter.count())));
    m_packets.push_back({delivered, m_waiting});
    m_waiting.clear();
    m_lastPacket = formed;
    m_lastDelivery = delivered;
}

void FramingLine::timerUntil(Time until)
{
    while (m_lastPacket + latency <= until) {
        if (m_waiting.empty())
            m_lastPacket += latency;
        else
            send(m_lastPacket + latency);
    }
}

void FramingLine::receiveUntil(Time until)
{
    if (m_baud <= 0 || m_periodNs <= 0)
        return timerUntil(until);
    const double bit = 1e9 / static_cast<double>(m_baud);
    for (;; ++m_nextFall) {
        const double fall = (static_cast<double>(m_nextFall) + fallPhase) * m_periodNs;
        if (fall > static_cast<double>(until.count()))
            break;
        if (fall < m_readyNs)
            continue;
        const double start = fall + lateShare(m_nextFall, m_seed) * lateStartBits * bit;
        if (!lowAt(start + startCheckBits * bit))
            continue;
        const double received = start + receivedBits * bit;
        const Time at(static_cast<std::int64_t>(received));
        if (at > until)
            break;
        unsigned char character = 0;
        for (int data = 0; data < 8; ++data)
            character |= (lowAt(start + (firstDataBits + data) * bit) ? 0 : 1) << data;
        m_readyNs = received;
        timerUntil(at);
        const std::optional<unsigned char> handed = alter ? alter(at, character) : character;
        if (!handed)
            continue;
        m_waiting.push_back(*handed);
        if (m_waiting.size() == packetCharacters)
            send(at);
    }
    timerUntil(until);
}

long long FramingLine::read(unsigned char *bytes, long long size, std::int64_t untilNs,
                            std::int64_t *atNs)
{
    if (m_baud <= 0)
        return -1;
    const Time until(untilNs);
    receiveUntil(std::max(until, m_clock.time));
    if (m_packets.empty() || m_packets.front().at > std::max(until, m_clock.time)) {
        m_clock.time = std::max(m_clock.time, until);
        return 0;
    }
    Packet &packet = m_packets.front();
    m_clock.time = std::max(m_clock.time, packet.at);
    const long long taken =
            std::min<long long>(size, static_cast<long long>(packet.characters.size()));
    std::copy_n(packet.characters.begin(), taken, bytes);
    *atNs = packet.at.count();
    packet.characters.erase(packet.characters.begin(), packet.characters.begin() + taken);
    if (packet.characters.empty())
        m_packets.pop_front();
    return taken;
}

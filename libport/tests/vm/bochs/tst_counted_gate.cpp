// SPDX-License-Identifier: MIT
// The meter's counted gate on a UART whose driver counts DSR changes: Bochs
// models the 16550's modem-status interrupt in loopback, so a DTR wave is
// counted by the kernel's 8250 driver, read through libport's DSRCHANGES and
// turned into a reading by the meter's own gate code. Gates run at five
// times real speed (200 ms) to keep the emulated run short.
#include "check.h"
#include "dsr_wave.h"
#include "gatelength.h"
#include "meter_gate.h"
#include "port.h"
#include "uart.h"

#include <chrono>
#include <cmath>
#include <thread>

namespace {

using namespace std::chrono_literals;

constexpr int speedup = 5;
constexpr auto gateMs = std::chrono::milliseconds(Meter::gateLength).count() / speedup;

// The issued rises scaled to the gate's length as the gate scales its count,
// over the same span, so that a gate that counted every rise reads this.
long long exactReading(const GateRun &run)
{
    const auto gate = GateClock::Time(Meter::gateLength).count();
    return run.span.count() <= 0 ? -1
                                 : std::llround(static_cast<double>(run.issuedRises) * gate
                                                / static_cast<double>(run.span.count()));
}

GateRun measure(const Module1 &port, int fd, long rateHz)
{
    dsr_wave *wave = dsr_wave_start(fd, rateHz);
    if (wave == nullptr)
        return {};
    std::this_thread::sleep_for(10ms); // a few periods for the wave to settle
    const GateRun run = runMeterGate(port, wave, speedup);
    dsr_wave_stop(wave);
    return run;
}

} // namespace

int main()
{
    const Module1 port = linkedPort();
    uart_map(UART_ABSENT_PATH, UART_DEVICE);
    check(port.OPENCOM("COM2,1200,N,8,1") != 0, "counted", "COM2 open");
    check(port.DSRCHANGES() == 0, "counted", "%s counts DSR changes: DSRCHANGES %lld at the open",
          UART_DEVICE, port.DSRCHANGES());
    const int fd = dsr_loop_open();
    check(fd >= 0, "counted", "%s open in loopback", UART_DEVICE);
    if (fd < 0)
        return check_status();

    // Up to 40 kHz every rise is counted; at 80 kHz a change now and then
    // may fall between two interrupt services and count with the next.
    static const struct {
        long hz;
        int percent; // share of the issued rises the gate reads at least
    } rates[] = {{1000, 100}, {10000, 100}, {40000, 100}, {80000, 98}};
    for (const auto &rate : rates) {
        const GateRun run = measure(port, fd, rate.hz);
        const long wanted = rate.hz * gateMs / 1000;
        const long long exact = exactReading(run);
        const long long reading = run.result.reading;
        check(run.issuedRises >= wanted * 95 / 100, "counted",
              "%ld Hz wave made %ld rises in a %lld ms gate", rate.hz, run.issuedRises,
              static_cast<long long>(gateMs));
        check(!run.polled && !run.result.doubtful(), "counted", "%ld Hz: %s", rate.hz,
              run.polled                ? "the gate fell back to sampling DSR"
                      : run.result.doubtful() ? doubtReason(run.result).c_str()
                                              : "counted gate, sure of its reading");
        const bool within = rate.percent == 100
                ? std::llabs(reading - exact) <= 1
                : reading * 100 >= exact * rate.percent && reading <= exact + 1;
        check(exact > 0 && within, "counted", "%ld Hz: gate read %lld, %ld rises issued (%lld scaled)",
              rate.hz, reading, run.issuedRises, exact);
    }

    // As fast as the wave goes here: how far the emulated machine goes.
    const GateRun top = measure(port, fd, 0);
    note("counted top rate: %lld Hz issued, gate read %lld of %lld (%s)",
         exactReading(top) * speedup, static_cast<long long>(top.result.reading), exactReading(top),
         top.polled ? "polled" : top.result.doubtful() ? doubtReason(top.result).c_str() : "sure");

    dsr_loop_close(fd);
    port.CLOSECOM();
    return check_status();
}

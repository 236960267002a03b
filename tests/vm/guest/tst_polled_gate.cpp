// SPDX-License-Identifier: MIT
// The meter's gate on a UART whose driver cannot count DSR changes: QEMU's
// 16550 shows DTR on DSR in loopback but never flags the change, so the
// driver's count never moves. The meter's counted gate sees DSR change under
// a still count, and so does libport, which stops offering the count
// (DSRCHANGES -1); the reading is left to the polled gate.
#include "check.h"
#include "dsr_wave.h"
#include "meter_gate.h"
#include "port.h"
#include "uart.h"

#include <chrono>
#include <thread>

int main()
{
    using namespace std::chrono_literals;
    constexpr long rateHz = 1000;

    const Module1 port = linkedPort();
    uart_map(UART_ABSENT_PATH, UART_DEVICE);
    check(port.OPENCOM("COM2,1200,N,8,1") != 0, "polled", "COM2 open");
    // The port has an interrupt, so the library offers its count until it
    // sees the line change without it.
    check(port.DSRCHANGES() == 0, "polled", "DSRCHANGES %lld at the open", port.DSRCHANGES());
    const int fd = dsr_loop_open();
    check(fd >= 0, "polled", "%s open in loopback", UART_DEVICE);
    if (fd < 0)
        return check_status();
    dsr_wave *wave = dsr_wave_start(fd, rateHz);
    check(wave != nullptr, "polled", "%ld Hz wave on DTR", rateHz);
    if (wave == nullptr)
        return check_status();
    std::this_thread::sleep_for(10ms);

    const std::optional<GateResult> counted = runMeterCountedGate(port, wave, 1);
    check(!counted, "polled", "the counted gate found the port not counting (%s)",
          counted ? "it gave a reading" : "no reading");
    check(port.DSRCHANGES() == -1, "polled", "DSRCHANGES %lld after the counted gate's probe",
          port.DSRCHANGES());

    // A full gate of one second, sampled: the reading is the rises it saw.
    const GateRun run = runMeterGate(port, wave, 1);
    dsr_wave_stop(wave);
    check(run.polled, "polled", "runGate took the polled gate");
    check(run.result.reading * 100 >= run.issuedRises * 95 && run.result.reading <= run.issuedRises + 1,
          "polled", "%ld Hz: gate read %lld, %ld rises issued", rateHz,
          static_cast<long long>(run.result.reading), run.issuedRises);

    dsr_loop_close(fd);
    port.CLOSECOM();
    return check_status();
}

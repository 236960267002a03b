// SPDX-License-Identifier: MIT
// The monotonic clock in nanoseconds, shared by the stopwatch and the sim.
#ifndef TILVANO_PORT_CLOCK_H
#define TILVANO_PORT_CLOCK_H

#include <stdint.h>

// Nanoseconds on CLOCK_MONOTONIC.
uint64_t port_clock_ns(void);

// Sleeps until CLOCK_MONOTONIC reads at_ns, or less when a signal comes.
void port_clock_sleep_until(uint64_t at_ns);

#endif

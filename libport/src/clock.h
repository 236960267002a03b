// SPDX-License-Identifier: MIT
// The monotonic clock in nanoseconds, shared by the stopwatch and the sim.
#ifndef TILVANO_PORT_CLOCK_H
#define TILVANO_PORT_CLOCK_H

#include <stdint.h>

// Nanoseconds on CLOCK_MONOTONIC.
uint64_t port_clock_ns(void);

#endif

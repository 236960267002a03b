// SPDX-License-Identifier: MIT
// A square wave on the UART's DSR input: in loopback mode DTR drives DSR, so
// a thread toggling DTR at a set rate makes DSR change at a known rate.
#ifndef VM_DSR_WAVE_H
#define VM_DSR_WAVE_H

#include <stdbool.h>

#ifdef __cplusplus
extern "C" {
#endif

struct dsr_wave;

// Opens the UART under test (UART_DEVICE) with a descriptor of its own and
// switches its loopback mode on; -1 on failure. Opening it sets no line
// settings, so it leaves the driver's state from an earlier open alone.
int dsr_loop_open(void);

// Switches loopback off and closes the descriptor.
void dsr_loop_close(int fd);

// Starts toggling DTR through FD at RATE_HZ full periods a second (0: as fast
// as the system allows), starting from off; NULL on failure. The thread runs
// at normal priority with every signal blocked, so that a gate thread at
// real-time priority always runs before it on the same CPU.
struct dsr_wave *dsr_wave_start(int fd, long rate_hz);

// DTR changes issued since the start; the odd ones are rises.
long dsr_wave_changes(struct dsr_wave *wave);

// Stops the thread, leaves DTR off and frees the wave.
void dsr_wave_stop(struct dsr_wave *wave);

#ifdef __cplusplus
}
#endif

#endif

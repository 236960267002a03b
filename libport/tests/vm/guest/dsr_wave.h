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

// How the wave paces its changes when the thread is late for one.
enum dsr_pace {
    // Each change is due at a fixed time and a late one is caught up, so the
    // rate holds over a gate; a run after a delay may be short.
    DSR_PACE_STEADY,
    // Each half period is timed from when the change before it was made: no
    // high or low run is ever shorter than half a period, and the rate falls
    // short of RATE_HZ by the time each change takes and by every delay.
    DSR_PACE_WHOLE_RUNS,
};

// Starts toggling DTR through FD at RATE_HZ full periods a second (0: as fast
// as the system allows), starting from off; NULL on failure. The thread runs
// at normal priority with every signal blocked, so that a gate thread at
// real-time priority always runs before it on the same CPU.
struct dsr_wave *dsr_wave_start(int fd, long rate_hz, enum dsr_pace pace);

// DTR changes since the start: those begun (the thread has asked the driver
// for them) and those done (the driver has made them). A change the line
// shows at some moment was begun after that moment at the latest and done
// before it at the earliest: read `done` before and `begun` after an event
// to bracket the changes made by then. The odd changes are rises.
struct dsr_changes {
    long begun;
    long done;
};
struct dsr_changes dsr_wave_changes(struct dsr_wave *wave);

// Rises of a wave that starts off, after CHANGES changes.
long dsr_rises_after(long changes);

// Stops the thread, leaves DTR off and frees the wave.
void dsr_wave_stop(struct dsr_wave *wave);

#ifdef __cplusplus
}
#endif

#endif

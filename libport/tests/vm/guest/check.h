// SPDX-License-Identifier: MIT
// Result lines of the guest test programs: one "ok" or "FAIL" line per check
// on the console, counted by the guest's init, and the program's exit status.
#ifndef VM_CHECK_H
#define VM_CHECK_H

#include <stdbool.h>

#ifdef __cplusplus
extern "C" {
#endif

// Prints "ok NAME: DETAIL" or "FAIL NAME: DETAIL" and records the outcome.
void check(bool passed, const char *name, const char *detail, ...)
    __attribute__((format(printf, 3, 4)));

// Prints a measurement that is neither a pass nor a failure.
void note(const char *text, ...) __attribute__((format(printf, 1, 2)));

// Exit status for main: 0 when every check passed, 1 otherwise.
int check_status(void);

#ifdef __cplusplus
}
#endif

#endif

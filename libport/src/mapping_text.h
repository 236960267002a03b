// SPDX-License-Identifier: MIT
// The lines of the per-user ports file ("COM2=/dev/ttyUSB0"): finding the
// source it gives for one port. Pure, no I/O.
#ifndef TILVANO_PORT_MAPPING_TEXT_H
#define TILVANO_PORT_MAPPING_TEXT_H

#include <stdbool.h>
#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

// Looks through text[0..length) for the first well-formed line "COMn=value"
// for the given n and copies its value, zero-terminated, into out. Lines end
// in "\n" or "\r\n"; blanks around the line are ignored; "COM" is matched in
// either case, n has no leading zeros. Lines that are malformed, have an empty
// value, hold a zero byte or a value that does not fit in out_size are
// skipped. Returns false when no line gives this port.
bool port_mapping_find(const char *text, size_t length, unsigned port, char *out,
                       size_t out_size);

#ifdef __cplusplus
}
#endif

#endif

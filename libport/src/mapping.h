// SPDX-License-Identifier: MIT
// Which device or source stands behind COMn: the environment, the per-user
// ports file, or the PC numbering of serial ports.
#ifndef TILVANO_PORT_MAPPING_H
#define TILVANO_PORT_MAPPING_H

#include <stdbool.h>
#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

// Room for a resolved source, its terminating zero included.
#define PORT_SOURCE_SIZE 4096

// Writes the source of COMn into out, zero-terminated:
// 1. the environment variable PORT_COMn when it is set and not empty;
// 2. else the first "COMn=..." line of $XDG_CONFIG_HOME/tilvano/ports.conf, or
//    of $HOME/.config/tilvano/ports.conf when XDG_CONFIG_HOME is unset, empty
//    or relative (a missing or unreadable file is passed over);
// 3. else /dev/ttyS followed by n - 1.
// Returns false only when the source does not fit in out_size.
bool port_mapping_resolve(unsigned port, char *out, size_t out_size);

#ifdef __cplusplus
}
#endif

#endif

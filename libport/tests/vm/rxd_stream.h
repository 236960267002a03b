// SPDX-License-Identifier: MIT
// The byte stream that the host's pacer sends into the VM's USB serial
// adapter and the guest's receive-line test takes in: its length and pace,
// its bytes, and the bytes each side sends the other to keep in step.
#ifndef VM_RXD_STREAM_H
#define VM_RXD_STREAM_H

// Five seconds of stream at the pacer's pace: by any moment the pacer has
// sent no more than RXD_STREAM_RATE bytes for each second since it started.
enum {
    RXD_STREAM_LENGTH = 190000,
    RXD_STREAM_RATE = 38000,
};

// Byte N of the stream. Each run of 256 bytes holds every byte value once,
// the run's number added to each, so that a lost or repeated run shows as a
// lost or repeated byte does.
static inline unsigned char rxd_stream_byte(long n)
{
    return (unsigned char)(n + n / 256);
}

// The guest writes these on the adapter's transmit line: READY once it reads
// the receive line (the pacer then starts the stream), RECEIVED once it has
// the whole stream (the pacer then sends a break, and the trailer after it).
#define RXD_GUEST_READY 'R'
#define RXD_GUEST_RECEIVED 'E'

// The bytes after the break, which end what the guest reads.
#define RXD_STREAM_TRAILER "end"
#define RXD_STREAM_TRAILER_LENGTH (sizeof RXD_STREAM_TRAILER - 1)

#endif

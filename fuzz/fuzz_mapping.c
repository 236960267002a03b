// SPDX-License-Identifier: MIT
// libFuzzer target of the ports-file parser and of the sim sources: the first
// two bytes pick the port, the third the room for the value, the rest is the
// file's text. A value found is a non-empty part of one line that fits its
// room; the value, and the text taken whole as a PORT_COMn value, either are
// no sim source or give a usable wave.
#define _GNU_SOURCE // memmem

#include "mapping_text.h"
#include "settings.h"
#include "sim_wave.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

static void check(int condition)
{
    if (!condition)
        abort();
}

// The sim wave of a found value, when it is one, at a few times up to hours
// after the start.
static void check_sim(const char *value)
{
    struct port_sim_wave wave;
    if (!port_parse_sim(value, &wave))
        return;
    check(wave.frequency_uhz >= 1 && wave.frequency_uhz <= PORT_SIM_MAX_FREQUENCY_UHZ);
    check(wave.high_phase > 0 && wave.high_phase < PORT_SIM_PHASE_PER_CYCLE);
    static const uint64_t times_ns[] = { 0, 1, 999999999, UINT64_C(86400000000000),
                                         UINT64_MAX };
    for (size_t i = 0; i < sizeof times_ns / sizeof times_ns[0]; ++i) {
        const struct port_sim_phase phase = port_sim_phase_at(&wave, times_ns[i]);
        check(phase.within < PORT_SIM_PHASE_PER_CYCLE);
        check(port_sim_level(&wave, times_ns[i]) == (phase.within < wave.high_phase));
    }
}

int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 3)
        return 0;
    // Ports 0 to PORT_MAX_NUMBER + 1, so the ends of the range are tried too.
    const unsigned port = ((unsigned)data[0] << 8 | data[1]) % (PORT_MAX_NUMBER + 2);
    const size_t out_size = (size_t)data[2] + 1;
    const size_t length = size - 3;
    // Exactly the text, with no zero after it, so that reading past it is caught.
    char *text = malloc(length > 0 ? length : 1);
    char *out = malloc(out_size);
    check(text != NULL && out != NULL);
    memcpy(text, data + 3, length);

    if (port_mapping_find(text, length, port, out, out_size)) {
        check(port >= 1 && port <= PORT_MAX_NUMBER);
        const size_t value_length = strnlen(out, out_size);
        check(value_length > 0 && value_length < out_size);
        check(memchr(out, '\n', value_length) == NULL);
        check(memmem(text, length, out, value_length) != NULL);
        check_sim(out);
    }
    free(out);
    free(text);

    // The same bytes as the value of PORT_COMn, which reaches the sim parser
    // as it stands.
    char *value = malloc(length + 1);
    check(value != NULL);
    memcpy(value, data + 3, length);
    value[length] = '\0';
    check_sim(value);
    free(value);
    return 0;
}

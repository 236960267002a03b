// SPDX-License-Identifier: MIT
// Finding one port's source in the text of the per-user ports file.
#include "mapping_text.h"

#include "decimal.h"
#include "settings.h"

#include <stdint.h>
#include <string.h>

static bool is_blank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

// Copies the value of the line [begin, end) into out when the line is
// "COMn=value" for the given port.
static bool match_line(const char *begin, const char *end, unsigned port, char *out,
                       size_t out_size)
{
    while (begin < end && is_blank(*begin))
        ++begin;
    while (end > begin && is_blank(end[-1]))
        --end;
    const char *equals = memchr(begin, '=', (size_t)(end - begin));
    if (equals == NULL || equals - begin < 4)
        return false;
    if ((begin[0] | 0x20) != 'c' || (begin[1] | 0x20) != 'o' || (begin[2] | 0x20) != 'm'
        || begin[3] == '0')
        return false;
    uint64_t number;
    if (!port_parse_uint(begin + 3, (size_t)(equals - begin - 3), PORT_MAX_NUMBER, &number)
        || number != port)
        return false;
    const char *value = equals + 1;
    const size_t size = (size_t)(end - value);
    if (size == 0 || size >= out_size || memchr(value, '\0', size) != NULL)
        return false;
    memcpy(out, value, size);
    out[size] = '\0';
    return true;
}

bool port_mapping_find(const char *text, size_t length, unsigned port, char *out,
                       size_t out_size)
{
    if (text == NULL || out == NULL)
        return false;
    const char *end = text + length;
    for (const char *line = text; line < end;) {
        const char *newline = memchr(line, '\n', (size_t)(end - line));
        const char *line_end = newline != NULL ? newline : end;
        if (match_line(line, line_end, port, out, out_size))
            return true;
        line = line_end + 1;
    }
    return false;
}

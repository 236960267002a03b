// SPDX-License-Identifier: MIT
// The port operations: the one current port and the line operations on it.
#include "port.h"

#include "backend.h"
#include "mapping.h"
#include "settings.h"
#include "sim_wave.h"

static const struct port_backend *current_backend;
static struct port_device *current_device;

static const struct port_backend *backend_for(const char *source)
{
    return port_is_sim_source(source) ? &port_sim_backend : &port_serial_backend;
}

static void set_line(enum port_line line, int16_t level)
{
    if (current_device != NULL)
        current_backend->set_line(current_device, line, level != 0);
}

PORT_API int16_t OPENCOM(const char *settings)
{
    // Released first, so that the same device can be opened again despite
    // exclusive use, and so that after a failure no port is current.
    CLOSECOM();
    struct port_settings parsed;
    char source[PORT_SOURCE_SIZE];
    if (!port_parse_settings(settings, &parsed)
        || !port_mapping_resolve(parsed.port, source, sizeof source))
        return 0;
    const struct port_backend *backend = backend_for(source);
    struct port_device *device = backend->open(source, &parsed);
    if (device == NULL)
        return 0;
    current_backend = backend;
    current_device = device;
    return 1;
}

PORT_API void CLOSECOM(void)
{
    if (current_device == NULL)
        return;
    current_backend->close(current_device);
    current_device = NULL;
    current_backend = NULL;
}

PORT_API void TXD(int16_t level)
{
    set_line(PORT_LINE_TXD, level);
}

PORT_API void RTS(int16_t level)
{
    set_line(PORT_LINE_RTS, level);
}

PORT_API void DTR(int16_t level)
{
    set_line(PORT_LINE_DTR, level);
}

PORT_API int16_t DSR(void)
{
    return current_device != NULL && current_backend->read_dsr(current_device) ? 1 : 0;
}

PORT_API long long DSRCHANGES(void)
{
    return current_device != NULL ? current_backend->dsr_changes(current_device) : -1;
}

PORT_API long long DSRCEILING(void)
{
    return current_device != NULL ? current_backend->dsr_ceiling(current_device) : -1;
}

// SPDX-License-Identifier: MIT
// Resolving COMn to a source: environment, then the per-user ports file,
// then /dev/ttyS(n-1).
#include "mapping.h"

#include "mapping_text.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

// A ports file holds a few lines; anything past this is not read.
#define PORTS_FILE_MAX_SIZE 65536

// The value of PORT_COMn, or NULL when it is unset or empty.
static const char *from_environment(unsigned port)
{
    char name[32];
    snprintf(name, sizeof name, "PORT_COM%u", port);
    const char *value = getenv(name);
    return value != NULL && value[0] != '\0' ? value : NULL;
}

// The path of the per-user ports file, or false when there is no home folder.
static bool ports_file_path(char *path, size_t size)
{
    const char *config = getenv("XDG_CONFIG_HOME");
    int written;
    if (config != NULL && config[0] == '/') {
        written = snprintf(path, size, "%s/tilvano/ports.conf", config);
    } else {
        const char *home = getenv("HOME");
        if (home == NULL || home[0] == '\0')
            return false;
        written = snprintf(path, size, "%s/.config/tilvano/ports.conf", home);
    }
    return written > 0 && (size_t)written < size;
}

// Reads the start of a regular file into buffer; never blocks on a FIFO or
// device that stands in its place.
static size_t read_regular_file(const char *path, char *buffer, size_t size)
{
    const int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return 0;
    size_t filled = 0;
    struct stat info;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        while (filled < size) {
            const ssize_t got = read(fd, buffer + filled, size - filled);
            if (got <= 0)
                break;
            filled += (size_t)got;
        }
    }
    close(fd);
    return filled;
}

static bool from_ports_file(unsigned port, char *out, size_t out_size)
{
    char path[PORT_SOURCE_SIZE];
    if (!ports_file_path(path, sizeof path))
        return false;
    char *text = malloc(PORTS_FILE_MAX_SIZE);
    if (text == NULL)
        return false;
    const size_t length = read_regular_file(path, text, PORTS_FILE_MAX_SIZE);
    const bool found = port_mapping_find(text, length, port, out, out_size);
    free(text);
    return found;
}

bool port_mapping_resolve(unsigned port, char *out, size_t out_size)
{
    const char *value = from_environment(port);
    if (value != NULL) {
        const int written = snprintf(out, out_size, "%s", value);
        return written >= 0 && (size_t)written < out_size;
    }
    if (from_ports_file(port, out, out_size))
        return true;
    const int written = snprintf(out, out_size, "/dev/ttyS%u", port - 1);
    return written > 0 && (size_t)written < out_size;
}

// SPDX-License-Identifier: MIT
// The serial backend: a real serial line through termios and the modem-control
// ioctls. Only character devices that are terminals with modem lines are taken.
#define _GNU_SOURCE
#include "backend.h"
#include "serial_count.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

struct port_device
{
    int fd;
    struct port_serial_count count;
};

static bool is_character_device(const struct stat *info)
{
    return S_ISCHR(info->st_mode);
}

// A serial line: a terminal whose modem-control lines can be read. Pseudo-
// terminals and other character devices fail here.
static bool is_serial_line(int fd)
{
    struct stat info;
    int lines;
    return fstat(fd, &info) == 0 && is_character_device(&info) && isatty(fd)
        && ioctl(fd, TIOCMGET, &lines) == 0;
}

static bool configure(int fd, const struct port_settings *settings)
{
    struct termios mode;
    if (tcgetattr(fd, &mode) != 0)
        return false;
    cfmakeraw(&mode);
    mode.c_iflag &= ~(tcflag_t)(IXON | IXOFF | IXANY);
    mode.c_cflag &= ~(tcflag_t)(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    static const tcflag_t sizes[] = { CS5, CS6, CS7, CS8 };
    mode.c_cflag |= sizes[settings->data_bits - 5] | CLOCAL | CREAD;
    if (settings->parity != 'N')
        mode.c_cflag |= PARENB | (settings->parity == 'O' ? PARODD : 0);
    if (settings->stop_bits == 2)
        mode.c_cflag |= CSTOPB;
    mode.c_cc[VMIN] = 0;
    mode.c_cc[VTIME] = 0;
    return cfsetispeed(&mode, settings->speed) == 0 && cfsetospeed(&mode, settings->speed) == 0
        && tcsetattr(fd, TCSANOW, &mode) == 0;
}

static struct port_device *serial_open(const char *source, const struct port_settings *settings)
{
    // Looked at before opening, so that FIFOs, folders and files are never
    // opened; looked at again on the open descriptor.
    struct stat info;
    if (stat(source, &info) != 0 || !is_character_device(&info))
        return NULL;
    const int fd = open(source, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return NULL;
    struct port_device *device = NULL;
    if (is_serial_line(fd) && ioctl(fd, TIOCEXCL) == 0 && configure(fd, settings))
        device = malloc(sizeof *device);
    if (device == NULL) {
        close(fd);
        return NULL;
    }
    device->fd = fd;
    port_serial_count_open(fd, &device->count);
    return device;
}

static void serial_close(struct port_device *device)
{
    ioctl(device->fd, TIOCCBRK);
    ioctl(device->fd, TIOCNXCL);
    close(device->fd);
    free(device);
}

static void serial_set_line(struct port_device *device, enum port_line line, bool on)
{
    if (line == PORT_LINE_TXD) {
        ioctl(device->fd, on ? TIOCSBRK : TIOCCBRK);
        return;
    }
    const int bits = line == PORT_LINE_RTS ? TIOCM_RTS : TIOCM_DTR;
    ioctl(device->fd, on ? TIOCMBIS : TIOCMBIC, &bits);
}

static bool serial_read_dsr(struct port_device *device)
{
    bool on = false;
    if (device->count.counting)
        return port_serial_count_read_dsr(device->fd, &device->count, &on) && on;
    int lines;
    return ioctl(device->fd, TIOCMGET, &lines) == 0 && (lines & TIOCM_DSR) != 0;
}

static long long serial_dsr_changes(struct port_device *device)
{
    return port_serial_count_changes(&device->count);
}

static long long serial_dsr_ceiling(struct port_device *device)
{
    return port_serial_count_ceiling(&device->count);
}

const struct port_backend port_serial_backend = {
    .open = serial_open,
    .close = serial_close,
    .set_line = serial_set_line,
    .read_dsr = serial_read_dsr,
    .dsr_changes = serial_dsr_changes,
    .dsr_ceiling = serial_dsr_ceiling,
};

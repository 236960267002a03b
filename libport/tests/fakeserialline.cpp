// SPDX-License-Identifier: MIT
// The ioctl and readlink of this program stand in front of the C library's, so
// libport's calls on the fake line and its sysfs entry reach FakeSerialLine;
// all others pass on.
#include "fakeserialline.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// Half a period of the 100 Hz wave on DSR.
constexpr auto halfPeriod = 5ms;

FakeSerialLine *currentLine = nullptr;

using IoctlFunction = int (*)(int, unsigned long, ...);

IoctlFunction systemIoctl()
{
    static const auto next = reinterpret_cast<IoctlFunction>(dlsym(RTLD_NEXT, "ioctl"));
    return next;
}

using ReadlinkFunction = ssize_t (*)(const char *, char *, std::size_t);

ReadlinkFunction systemReadlink()
{
    static const auto next = reinterpret_cast<ReadlinkFunction>(dlsym(RTLD_NEXT, "readlink"));
    return next;
}

// Half periods of the wave so far: its changes, one at each.
long long halfPeriods()
{
    return std::chrono::steady_clock::now().time_since_epoch() / halfPeriod;
}

bool dsrLevel()
{
    return halfPeriods() % 2 == 1;
}

} // namespace

extern "C" int ioctl(int fd, unsigned long request, ...) noexcept
{
    va_list arguments;
    va_start(arguments, request);
    void *argument = va_arg(arguments, void *);
    va_end(arguments);
    int result = 0;
    if (currentLine != nullptr && currentLine->answer(fd, request, argument, &result))
        return result;
    return systemIoctl()(fd, request, argument);
}

extern "C" ssize_t readlink(const char *path, char *buffer, std::size_t size) noexcept
{
    ssize_t result = 0;
    if (currentLine != nullptr && currentLine->answerLink(path, buffer, size, &result))
        return result;
    return systemReadlink()(path, buffer, size);
}

FakeSerialLine::FakeSerialLine()
{
    m_master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    const char *name = m_master >= 0 && grantpt(m_master) == 0 && unlockpt(m_master) == 0
            ? ptsname(m_master)
            : nullptr;
    struct stat info {};
    if (name == nullptr || stat(name, &info) != 0 || chmod(name, 0666) != 0) {
        if (m_master >= 0)
            close(m_master);
        m_master = -1;
        return;
    }
    m_path = name;
    m_device = info.st_rdev;
    currentLine = this;
}

FakeSerialLine::~FakeSerialLine()
{
    if (currentLine == this)
        currentLine = nullptr;
    if (m_master >= 0)
        close(m_master);
}

bool FakeSerialLine::send(const QByteArray &bytes)
{
    qsizetype sent = 0;
    while (m_master >= 0 && sent < bytes.size()) {
        const ssize_t written = ::write(m_master, bytes.constData() + sent, bytes.size() - sent);
        if (written < 0 && errno != EINTR)
            return false;
        sent += std::max<ssize_t>(written, 0);
    }
    return sent == bytes.size();
}

void FakeSerialLine::remove()
{
    if (m_master >= 0)
        close(m_master);
    m_master = -1;
    m_removed = true;
}

void FakeSerialLine::removeAfter(std::chrono::milliseconds after)
{
    m_removeAfter = after;
}

void FakeSerialLine::failReadsBetween(std::chrono::milliseconds from,
                                      std::chrono::milliseconds until)
{
    m_failFrom = from;
    m_failUntil = until;
}

void FakeSerialLine::resetRises()
{
    m_since = std::chrono::steady_clock::now();
    m_rises = 0;
    m_lastLevel = -1;
    m_failedReads = 0;
}

void FakeSerialLine::noteLevel(bool level)
{
    if (m_lastLevel == 0 && level)
        ++m_rises;
    m_lastLevel = level;
}

bool FakeSerialLine::isThisLine(int fd) const
{
    struct stat info {};
    return fstat(fd, &info) == 0 && S_ISCHR(info.st_mode) && info.st_rdev == m_device;
}

bool FakeSerialLine::answerCountRequest(unsigned long request, void *argument, int *result) const
{
    *result = 0;
    if (request == TIOCGSERIAL) {
        *static_cast<serial_struct *>(argument) = serial_struct{};
        static_cast<serial_struct *>(argument)->irq = 4;
    } else if (request == TIOCGICOUNT) {
        *static_cast<serial_icounter_struct *>(argument) = serial_icounter_struct{};
        static_cast<serial_icounter_struct *>(argument)->dsr =
                m_counting == Counting::Exact ? int(halfPeriods()) : 0;
    } else if ((reinterpret_cast<std::intptr_t>(argument) & TIOCM_DSR) != 0
               && m_counting == Counting::Exact) {
        // TIOCMIWAIT on DSR: ends at the wave's next change, unless a signal
        // ends it first.
        const auto next = std::chrono::steady_clock::time_point((halfPeriods() + 1) * halfPeriod);
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(next.time_since_epoch());
        const timespec at{time_t(seconds.count()),
                          long((next.time_since_epoch() - seconds) / 1ns)};
        if (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) != 0) {
            errno = EINTR;
            *result = -1;
        }
    } else {
        // TIOCMIWAIT: RI never changes, nor a stuck count's DSR; a signal ends
        // the wait, or a second.
        timespec second{1, 0};
        nanosleep(&second, nullptr);
        errno = EINTR;
        *result = -1;
    }
    return true;
}

bool FakeSerialLine::answer(int fd, unsigned long request, void *argument, int *result)
{
    const bool countRequest =
            request == TIOCGSERIAL || request == TIOCGICOUNT || request == TIOCMIWAIT;
    if (countRequest && m_counting != Counting::None && isThisLine(fd))
        return answerCountRequest(request, argument, result);
    const bool modemRequest = request == TIOCMGET || request == TIOCMBIS || request == TIOCMBIC
            || request == TIOCSBRK || request == TIOCCBRK;
    if (!modemRequest || !isThisLine(fd))
        return false;
    const auto elapsed = std::chrono::steady_clock::now() - m_since;
    if (request == TIOCMGET && m_removeAfter.count() >= 0 && elapsed >= m_removeAfter) {
        m_removeAfter = std::chrono::milliseconds(-1);
        remove();
    }
    // A hung-up terminal refuses every request; the window size is one any
    // live pseudo-terminal answers.
    winsize size {};
    const bool failing = request == TIOCMGET && elapsed >= m_failFrom && elapsed < m_failUntil;
    if (failing || systemIoctl()(fd, TIOCGWINSZ, &size) != 0) {
        if (failing) {
            errno = EIO;
            ++m_failedReads;
        }
        if (request == TIOCMGET)
            noteLevel(false);
        *result = -1;
        return true;
    }
    *result = 0;
    if (request == TIOCMGET) {
        const bool level = dsrLevel();
        noteLevel(level);
        *static_cast<int *>(argument) =
                (level ? TIOCM_DSR : 0) | (m_rts ? TIOCM_RTS : 0) | (m_dtr ? TIOCM_DTR : 0);
    } else if (request == TIOCSBRK || request == TIOCCBRK) {
        m_break = request == TIOCSBRK;
    } else {
        const int bits = *static_cast<const int *>(argument);
        const bool on = request == TIOCMBIS;
        if (bits & TIOCM_RTS)
            m_rts = on;
        if (bits & TIOCM_DTR)
            m_dtr = on;
    }
    return true;
}

bool FakeSerialLine::answerLink(const char *path, char *buffer, std::size_t size,
                                ssize_t *result) const
{
    if (m_removed)
        return false;
    // Where an FTDI adapter's entry points.
    const QByteArray entry = "/sys/dev/char/" + QByteArray::number(major(m_device)) + ':'
            + QByteArray::number(minor(m_device)) + '/';
    QByteArray target;
    if (path == entry + "subsystem")
        target = "../../../../../../class/tty";
    else if (path == entry + "device/driver")
        target = "../../../../../bus/usb-serial/drivers/ftdi_sio";
    else
        return false;
    // As readlink does: cut to the buffer, no terminating zero.
    const std::size_t length = std::min(size, std::size_t(target.size()));
    std::memcpy(buffer, target.constData(), length);
    *result = ssize_t(length);
    return true;
}

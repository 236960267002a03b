// SPDX-License-Identifier: MIT
// FakeSerialLine: a pseudo-terminal that libport's serial backend takes for a
// serial line. This program answers the modem-control ioctls on it (DSR, a
// 100 Hz square wave; RTS, DTR and the break it keeps), and the sysfs links
// that tell its device number to be a USB serial adapter's. The line can be made
// to vanish as an unplugged USB adapter does: its master side closes, the
// terminal hangs up and every ioctl on it fails; or to fail its modem-status
// reads for a while, as a line with a loose contact does. It can also pass
// for a built-in port whose driver counts DSR changes, exactly or not at all.
// Bytes sent on its far end arrive on its receive line.
#pragma once

#include <QByteArray>

#include <chrono>
#include <cstddef>
#include <sys/types.h>

class FakeSerialLine
{
public:
    // Opens the pseudo-terminal, open to every user; one line at a time.
    FakeSerialLine();
    ~FakeSerialLine();
    FakeSerialLine(const FakeSerialLine &) = delete;
    FakeSerialLine &operator=(const FakeSerialLine &) = delete;

    bool isValid() const { return m_master >= 0 || m_removed; }
    // The device path that PORT_COMn is mapped to.
    const QByteArray &path() const { return m_path; }

    // Sends bytes from the far end, as the device on the line would; they
    // arrive as received bytes. False when not all could be sent.
    bool send(const QByteArray &bytes);

    // Unplugs the line now, or at its first modem-status read once `after`
    // has passed since the last resetRises().
    void remove();
    void removeAfter(std::chrono::milliseconds after);
    bool isRemoved() const { return m_removed; }
    // Modem-status reads fail with EIO from `from` to `until` after the last
    // resetRises().
    void failReadsBetween(std::chrono::milliseconds from, std::chrono::milliseconds until);
    int failedReads() const { return m_failedReads; }

    // Rising edges of DSR between consecutive modem-status reads since the
    // last resetRises(), a failed read counting as off, as libport reads it;
    // the first read after it only sets the baseline.
    int rises() const { return m_rises; }
    // Starts the count of rises, the failed reads and the times of the
    // faults anew.
    void resetRises();

    // How the line answers the driver's count of DSR changes: as a pseudo-
    // terminal (no count), or as a port served by an interrupt whose count
    // follows the wave or stays at 0. TIOCMIWAIT on DSR of a following count
    // ends at the wave's next change, any other at a signal.
    enum class Counting { None, Exact, Stuck };
    void setCounting(Counting counting) { m_counting = counting; }

    // The output lines as the backend last set them.
    bool rts() const { return m_rts; }
    bool dtr() const { return m_dtr; }
    bool breakOn() const { return m_break; }

    // Answers one ioctl on fd when fd is this line and request is a modem
    // or break request; false to pass it on to the system.
    bool answer(int fd, unsigned long request, void *argument, int *result);
    // Answers readlink of /sys/dev/char/MAJOR:MINOR/subsystem and
    // .../device/driver for this line while it is plugged in; false to pass
    // the path on to the system.
    bool answerLink(const char *path, char *buffer, std::size_t size, ssize_t *result) const;

private:
    bool isThisLine(int fd) const;
    void noteLevel(bool level);
    bool answerCountRequest(unsigned long request, void *argument, int *result) const;

    int m_master = -1;
    QByteArray m_path;
    unsigned long long m_device = 0;
    bool m_removed = false;
    std::chrono::steady_clock::time_point m_since = std::chrono::steady_clock::now();
    std::chrono::milliseconds m_removeAfter{-1};
    std::chrono::milliseconds m_failFrom{-1};
    std::chrono::milliseconds m_failUntil{-1};
    int m_failedReads = 0;
    int m_rises = 0;
    int m_lastLevel = -1;
    bool m_rts = false;
    bool m_dtr = false;
    bool m_break = false;
    Counting m_counting = Counting::None;
};

// SPDX-License-Identifier: MIT
// OpenWatch: counts the opens that reach one file or device while it is
// armed, by standing in front of the C library's open calls in this program;
// a look at a path with O_PATH, which opens nothing, is not counted.
#pragma once

#include <QByteArray>

#include <sys/stat.h>

class OpenWatch
{
public:
    // Watches what path names now: any node of the same character device, or
    // else the same file. One watch at a time.
    explicit OpenWatch(const QByteArray &path);
    ~OpenWatch();
    OpenWatch(const OpenWatch &) = delete;
    OpenWatch &operator=(const OpenWatch &) = delete;

    bool isValid() const { return m_valid; }
    int opens() const { return m_opens; }

    // Replaces the symbolic link `link` by one to `target` at the first open
    // call on `link` by that name: after a look at it with O_PATH, or just
    // before anything else opens it, as a program that swaps a path between
    // a check and an open would.
    void swapLinkAtFirstOpen(const QByteArray &link, const QByteArray &target);

    // Called by the stand-in open functions.
    void beforeOpen(int directory, const char *path, int flags);
    void afterOpen(int directory, const char *path, int flags, int fd);

private:
    bool isWatched(const struct stat &info) const;
    void swap();

    struct stat m_watched {};
    bool m_valid = false;
    int m_opens = 0;
    QByteArray m_link;
    QByteArray m_target;
};

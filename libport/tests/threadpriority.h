// SPDX-License-Identifier: MIT
// ThreadPriority: a thread's scheduling policy, real-time priority and nice
// value, read together so a test can compare them before and after.
#pragma once

#include <QString>

#include <sys/types.h>

struct ThreadPriority
{
    int policy = -1;
    int priority = -1;
    int nice = 0;

    static ThreadPriority current();
    // Another thread of this process, by its id.
    static ThreadPriority ofThread(pid_t tid);

    bool operator==(const ThreadPriority &other) const
    {
        return policy == other.policy && priority == other.priority && nice == other.nice;
    }
    bool operator!=(const ThreadPriority &other) const { return !(*this == other); }
    // Higher than normal: a real-time policy or a nice value below 0.
    bool isRaised() const;
    QString toString() const;
};

// For QCOMPARE's failure messages.
char *toString(const ThreadPriority &priority);

// SPDX-License-Identifier: MIT
// runInChild: runs a piece of a test in a forked child, optionally without
// root and without the right to raise its priority, and collects what it
// returns, what it printed and whether it ended in time.
#pragma once

#include <QByteArray>

#include <chrono>
#include <functional>

enum class Privileges {
    Kept,
    // Root given up for the unprivileged user, and the limits on real-time
    // priority and on lowering the nice value set to 0.
    Dropped,
};

struct ChildResult
{
    // The child ended by itself within the time allowed (otherwise it was killed).
    bool inTime = false;
    // Its exit status when it exited; -1 when a signal ended it.
    int exitStatus = -1;
    // What the body returned.
    QByteArray result;
    // Everything it wrote on its standard output and standard error.
    QByteArray output;
};

ChildResult runInChild(const std::function<QByteArray()> &body, Privileges privileges,
                       std::chrono::milliseconds allowed = std::chrono::seconds(20));

// SPDX-License-Identifier: MIT
// Reading a thread's scheduling settings.
#include "threadpriority.h"

#include <QTest>

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

ThreadPriority ThreadPriority::current()
{
    return ofThread(gettid());
}

ThreadPriority ThreadPriority::ofThread(pid_t tid)
{
    ThreadPriority result;
    result.policy = sched_getscheduler(tid);
    sched_param param{};
    if (sched_getparam(tid, &param) == 0)
        result.priority = param.sched_priority;
    result.nice = getpriority(PRIO_PROCESS, static_cast<id_t>(tid));
    return result;
}

bool ThreadPriority::isRaised() const
{
    const int base = policy & ~SCHED_RESET_ON_FORK;
    return base == SCHED_FIFO || base == SCHED_RR || nice < 0;
}

QString ThreadPriority::toString() const
{
    return QStringLiteral("policy %1, priority %2, nice %3").arg(policy).arg(priority).arg(nice);
}

char *toString(const ThreadPriority &priority)
{
    return QTest::toString(priority.toString());
}

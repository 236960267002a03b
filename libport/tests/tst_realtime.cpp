// SPDX-License-Identifier: MIT
// REALTIME through dlopen of libport.so: it raises the calling thread as far
// as permitted without the real-time throttle and restores exactly what it
// saved. The meter's gate at REALTIME(-1) is tested in tests/simgate.
#include "libportops.h"
#include "threadpriority.h"

#include <QFile>
#include <QTest>

#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

bool apply(const ThreadPriority &p)
{
    sched_param param{};
    param.sched_priority = p.priority;
    return sched_setscheduler(0, p.policy, &param) == 0
        && setpriority(PRIO_PROCESS, id_t(gettid()), p.nice) == 0;
}

// SCHED_FIFO runs unthrottled only where the real-time bandwidth limit is off.
bool rtLimitOff()
{
    QFile file(QStringLiteral("/proc/sys/kernel/sched_rt_runtime_us"));
    return file.open(QIODevice::ReadOnly) && file.readAll().trimmed() == "-1";
}

bool isRealtimePolicy(int policy)
{
    return policy == SCHED_FIFO || policy == SCHED_RR;
}

} // namespace

class tst_Realtime : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void raisesAndRestores_data();
    void raisesAndRestores();
    void repeatedOnRestoresTheFirst();
    void offWithoutOnDoesNothing();

private:
    const LoadedLibport m_library{TILVANO_LIBPORT_PATH};
    const LibportOps &m_port = m_library.ops();
    ThreadPriority m_original;
};

void tst_Realtime::initTestCase()
{
    QVERIFY2(m_library.isLoaded(), m_library.error().c_str());
    m_original = ThreadPriority::current();
}

void tst_Realtime::cleanup()
{
    m_port.REALTIME(0);
    apply(m_original);
}

void tst_Realtime::raisesAndRestores_data()
{
    QTest::addColumn<ThreadPriority>("start");
    QTest::newRow("normal") << ThreadPriority{ SCHED_OTHER, 0, 0 };
    QTest::newRow("nice 5") << ThreadPriority{ SCHED_OTHER, 0, 5 };
    QTest::newRow("batch, nice 3") << ThreadPriority{ SCHED_BATCH, 0, 3 };
    QTest::newRow("idle") << ThreadPriority{ SCHED_IDLE, 0, 0 };
    QTest::newRow("FIFO 10") << ThreadPriority{ SCHED_FIFO, 10, 0 };
    QTest::newRow("RR 5, nice -3") << ThreadPriority{ SCHED_RR, 5, -3 };
}

void tst_Realtime::raisesAndRestores()
{
    QFETCH(ThreadPriority, start);
    if (!apply(start))
        QSKIP("this user may not take the starting priority");
    QCOMPARE(ThreadPriority::current(), start);

    m_port.REALTIME(-1);
    const ThreadPriority during = ThreadPriority::current();
    m_port.REALTIME(0);
    QCOMPARE(ThreadPriority::current(), start);

    if (rtLimitOff() && geteuid() == 0) {
        QCOMPARE(during.policy, SCHED_FIFO);
        QCOMPARE(during.priority, sched_get_priority_max(SCHED_FIFO));
    } else if (geteuid() == 0) {
        QVERIFY2(!isRealtimePolicy(during.policy), qPrintable(during.toString()));
        QCOMPARE(during.policy, SCHED_OTHER);
        QCOMPARE(during.nice, -20);
    } else {
        QVERIFY2(during.nice <= start.nice, qPrintable(during.toString()));
        QVERIFY2(rtLimitOff() || !isRealtimePolicy(during.policy) || isRealtimePolicy(start.policy),
                 qPrintable(during.toString()));
    }
}

void tst_Realtime::repeatedOnRestoresTheFirst()
{
    const ThreadPriority start{ SCHED_OTHER, 0, 2 };
    QVERIFY(apply(start));
    m_port.REALTIME(-1);
    m_port.REALTIME(-1);
    m_port.REALTIME(0);
    QCOMPARE(ThreadPriority::current(), start);

    // Nothing is saved any more, so a second 0 leaves a later change alone.
    const ThreadPriority later{ SCHED_OTHER, 0, 7 };
    QVERIFY(apply(later));
    m_port.REALTIME(0);
    QCOMPARE(ThreadPriority::current(), later);
}

void tst_Realtime::offWithoutOnDoesNothing()
{
    const ThreadPriority start{ SCHED_OTHER, 0, 4 };
    QVERIFY(apply(start));
    m_port.REALTIME(0);
    QCOMPARE(ThreadPriority::current(), start);
}

QTEST_GUILESS_MAIN(tst_Realtime)
#include "tst_realtime.moc"

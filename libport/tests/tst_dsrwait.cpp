// SPDX-License-Identifier: MIT
// DSRWAIT through dlopen of libport.so on the simulated source: each wait
// ends at the next change, whose time it gives exactly on the monotonic
// clock; a deadline ends a wait with no change; no port, no wait.
#include "libportops.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <ctime>

namespace {

constexpr char com2[] = "COM2,1200,N,8,1";

std::int64_t monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

} // namespace

class tst_DsrWait : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void wakesAtEachChange();
    void deadlineWithoutChange();
    void noPortNoWait();

private:
    const LoadedLibport m_library{TILVANO_LIBPORT_PATH};
    const LibportOps &m_port = m_library.ops();
    QTemporaryDir m_dir;
};

void tst_DsrWait::initTestCase()
{
    QVERIFY2(m_library.isLoaded(), m_library.error().c_str());
    QVERIFY(m_port.DSRWAIT);
    QVERIFY(m_dir.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("config"))));
    qputenv("PORT_COM1", QFile::encodeName(m_dir.filePath(QStringLiteral("missing1"))));
}

void tst_DsrWait::cleanup()
{
    m_port.CLOSECOM();
}

// 12.5 Hz at 50 %: a change every 40 ms exactly. However late the process
// wakes on a busy machine, the change it reports lies on that grid, no later
// than the wait's return, and the count and the line agree with it.
void tst_DsrWait::wakesAtEachChange()
{
    qputenv("PORT_COM2", "sim:12.5");
    QCOMPARE(m_port.OPENCOM(com2), 1);
    QCOMPARE(m_port.DSR(), 1);
    constexpr std::int64_t halfPeriodNs = 40000000;

    std::int64_t firstNs = 0;
    long long firstCount = 0;
    long long previous = m_port.DSRCHANGES();
    for (int wait = 0; wait < 5; ++wait) {
        std::int64_t earliest = -1;
        std::int64_t latest = -1;
        const long long count = m_port.DSRWAIT(monotonicNs() + 1000000000, &earliest, &latest);
        const std::int64_t returned = monotonicNs();
        QVERIFY2(count > previous, qPrintable(QString::number(count)));
        QCOMPARE(earliest, latest);
        QVERIFY(latest <= returned);
        QCOMPARE(count, m_port.DSRCHANGES());
        QCOMPARE(m_port.DSR(), std::int16_t(count % 2 == 0 ? 1 : 0));
        if (wait == 0) {
            firstNs = latest;
            firstCount = count;
        } else {
            QCOMPARE(latest - firstNs, (count - firstCount) * halfPeriodNs);
        }
        previous = m_port.DSRCHANGES();
    }
}

void tst_DsrWait::deadlineWithoutChange()
{
    qputenv("PORT_COM2", "sim:0.5");
    QCOMPARE(m_port.OPENCOM(com2), 1);
    QCOMPARE(m_port.DSR(), 1);
    std::int64_t earliest = -1;
    std::int64_t latest = -1;
    const std::int64_t until = monotonicNs() + 20000000;
    // The first change of a 0.5 Hz wave comes a second after the open.
    const long long count = m_port.DSRWAIT(until, &earliest, &latest);
    QVERIFY(monotonicNs() >= until);
    if (count == 0) {
        QCOMPARE(earliest, std::int64_t(-1));
        QCOMPARE(latest, std::int64_t(-1));
    } else {
        // Held off for a second on a busy machine: then it is the change.
        QCOMPARE(count, 1LL);
        QVERIFY(latest > until);
    }
}

void tst_DsrWait::noPortNoWait()
{
    std::int64_t earliest = -1;
    std::int64_t latest = -1;
    const std::int64_t before = monotonicNs();
    // A wait would last a minute.
    QCOMPARE(m_port.DSRWAIT(before + 60000000000, &earliest, &latest), -1LL);
    QVERIFY(monotonicNs() - before < 30000000000);
    QCOMPARE(earliest, std::int64_t(-1));
}

QTEST_GUILESS_MAIN(tst_DsrWait)
#include "tst_dsrwait.moc"

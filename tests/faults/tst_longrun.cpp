// SPDX-License-Identifier: MIT
// A long run: a thousand open/close cycles on every kind of source and a
// thousand short gates leave the open descriptors, the heap and the resident
// memory as they were.
#include "fakeserialline.h"
#include "meterconstants.h"
#include "realport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <malloc.h>
#include <stdlib.h>
#include <unistd.h>

#ifdef __SANITIZE_ADDRESS__
// The live heap, from the AddressSanitizer runtime.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

constexpr int cycles = 1000;
// Rounds before the first measurement, so that caches and the allocator settle.
constexpr int warmUp = 50;
// Growth above these is a leak, not the noise of the allocator and the pages
// it touches: a cycle that leaks 16 bytes leaves 16 KiB more on the heap.
constexpr long allowedHeapGrowthKiB = 16;
constexpr long allowedResidentGrowthKiB = 1024;
// The stopwatch runs this many times faster, so a gate lasts 10 ms and sees
// ten pulses of sim:1000.
constexpr std::int64_t stopwatchPace = 100;
constexpr int pulsesPerGate = 10;

int openDescriptors()
{
    return int(QDir(QStringLiteral("/proc/self/fd"))
                       .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)
                       .size());
}

long residentKiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toLong() * (sysconf(_SC_PAGESIZE) / 1024) : -1;
}

// The bytes allocated and not yet freed.
long heapInUseKiB()
{
#ifdef __SANITIZE_ADDRESS__
    return long(__sanitizer_get_current_allocated_bytes() / 1024);
#else
    const struct mallinfo2 heap = mallinfo2();
    return long((heap.uordblks + heap.hblkhd) / 1024);
#endif
}

std::int32_t fastTimeRead()
{
    const std::int64_t fast = std::int64_t(realPort().TIMEREAD()) * stopwatchPace;
    return std::int32_t(std::min<std::int64_t>(fast, INT32_MAX));
}

// Descriptors and memory before and after a long stretch of work.
class Usage
{
public:
    Usage() : m_descriptors(openDescriptors()), m_heap(heapInUseKiB()), m_resident(residentKiB())
    {
    }

    void verifyUnchanged() const
    {
        QCOMPARE(openDescriptors(), m_descriptors);
        const long heap = heapInUseKiB() - m_heap;
        QVERIFY2(heap < allowedHeapGrowthKiB, qPrintable(QStringLiteral("heap %1 KiB").arg(heap)));
#ifndef __SANITIZE_ADDRESS__
        // AddressSanitizer keeps freed memory resident in its quarantine.
        const long resident = residentKiB() - m_resident;
        QVERIFY2(resident < allowedResidentGrowthKiB,
                 qPrintable(QStringLiteral("resident %1 KiB").arg(resident)));
#endif
    }

private:
    int m_descriptors;
    long m_heap;
    long m_resident;
};

enum class Source { Sim, Missing, RegularFile, Folder, PseudoTerminal, SerialLine };

} // namespace

Q_DECLARE_METATYPE(Source)

class tst_LongRun : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void openCloseCycles_data();
    void openCloseCycles();
    void shortGates();
};

void tst_LongRun::init()
{
    mapPort(1, "/nonexistent/tilvano-COM1");
    mapPort(2, "/nonexistent/tilvano-COM2");
}

void tst_LongRun::openCloseCycles_data()
{
    QTest::addColumn<Source>("source");
    QTest::addColumn<bool>("opens");

    QTest::newRow("sim") << Source::Sim << true;
    QTest::newRow("missing path") << Source::Missing << false;
    QTest::newRow("regular file") << Source::RegularFile << false;
    QTest::newRow("folder") << Source::Folder << false;
    QTest::newRow("pseudo-terminal") << Source::PseudoTerminal << false;
    QTest::newRow("serial line") << Source::SerialLine << true;
}

void tst_LongRun::openCloseCycles()
{
    QFETCH(Source, source);
    QFETCH(bool, opens);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    FakeSerialLine line;
    QVERIFY(line.isValid());
    const int terminal = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    QVERIFY(terminal >= 0 && grantpt(terminal) == 0 && unlockpt(terminal) == 0);
    const QByteArray file = QFile::encodeName(folder.filePath(QStringLiteral("file")));
    QVERIFY(QFile(folder.filePath(QStringLiteral("file"))).open(QIODevice::WriteOnly));

    const QByteArray sources[] = {"sim:1000", "/nonexistent/tilvano-COM2", file,
                                  QFile::encodeName(folder.path()), ptsname(terminal),
                                  line.path()};
    mapPort(2, sources[int(source)]);
    // COM1 stays a sim, so every other open replaces an open port.
    mapPort(1, "sim:555");

    MeterHarness meter(realPort());
    int failures = 0;
    const auto cycle = [&] {
        meter.selection.pickCom1();
        meter.selection.pickCom2();
        realPort().DSR();
        meter.selection.shutDown();
        failures += int(meter.failures().size());
        meter.log.clear();
    };
    for (int i = 0; i < warmUp; ++i)
        cycle();
    failures = 0;
    const Usage usage;
    for (int i = 0; i < cycles; ++i)
        cycle();
    usage.verifyUnchanged();
    QCOMPARE(failures, opens ? 0 : cycles);
    close(terminal);
}

void tst_LongRun::shortGates()
{
    // The sampling gate, whose length the fast stopwatch sets.
    Module1 port = realPort();
    port.DSRCHANGES = nullptr;
    port.TIMEREAD = fastTimeRead;
    mapPort(2, "sim:1000");
    MeterHarness meter(port);
    meter.selection.pickCom2();
    QVERIFY(meter.form.exit);

    for (int i = 0; i < warmUp; ++i)
        meter.measure();
    const Usage usage;
    for (int i = 0; i < cycles; ++i) {
        // Ten pulses in each 10 ms gate, within the 1 of the wave's phase. A
        // busy machine may hold the sampling off for as long as a pulse in
        // three gates running, and the reading is then shown as approximate.
        const QString reading = meter.measure();
        bool parsed = false;
        const int hertz = reading.mid(1).chopped(3).toInt(&parsed);
        QVERIFY2(parsed && reading.endsWith(QStringLiteral(" Hz"))
                         && (reading.startsWith('~')
                             || (reading.startsWith(' ') && std::abs(hertz - pulsesPerGate) <= 1)),
                 qPrintable(reading));
        meter.log.clear();
    }
    usage.verifyUnchanged();
    meter.selection.shutDown();
}

QTEST_GUILESS_MAIN(tst_LongRun)
#include "tst_longrun.moc"

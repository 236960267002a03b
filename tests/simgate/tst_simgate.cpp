// SPDX-License-Identifier: MIT
// The meter's gates over the sim of the built libport.so, loaded by the
// program's own loader: a sampled gate counts FREQ within 1 at rates a
// real-time sampler follows, a counted gate far beyond them.
#include "gate.h"
#include "gatenear.h"
#include "librarytexts.h"
#include "portlibrary.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

constexpr char com2[] = "COM2,1200,N,8,1";

} // namespace

class tst_SimGate : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void simEdgesPerSecond_data();
    void simEdgesPerSecond();
    void simCountedExactly_data();
    void simCountedExactly();

private:
    const PortLibrary m_library{std::vector<std::string>{TILVANO_LIBPORT_PATH}};
    const Module1 &m_port = m_library.module();
    QTemporaryDir m_dir;
};

// Only the sim is opened: COM1 names nothing, and no ports file is read.
void tst_SimGate::initTestCase()
{
    QVERIFY2(m_library.isLoaded(), Texts::Library::failureLine(m_library.failure()).c_str());
    QVERIFY(m_dir.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("config"))));
    qputenv("PORT_COM1", QFile::encodeName(m_dir.filePath(QStringLiteral("missing1"))));
}

void tst_SimGate::cleanup()
{
    m_port.CLOSECOM();
}

void tst_SimGate::simEdgesPerSecond_data()
{
    QTest::addColumn<QByteArray>("frequency");
    QTest::addColumn<QByteArray>("duty");
    // Faster signals are counted on a simulated clock in the sim's own test: a
    // real-time sampler on a shared machine misses their shortest pulses.
    for (const char *frequency : { "0.5", "1", "555", "1000" }) {
        for (const char *duty : { "10", "50", "90" })
            QTest::addRow("%s Hz, %s%%", frequency, duty) << QByteArray(frequency) << QByteArray(duty);
    }
}

// A gate of 1000 ms on TIMEREAD at REALTIME(-1) counts FREQ within 1.
void tst_SimGate::simEdgesPerSecond()
{
    QFETCH(QByteArray, frequency);
    QFETCH(QByteArray, duty);
    qputenv("PORT_COM2", "sim:" + frequency + ',' + duty);
    QCOMPARE(m_port.OPENCOM(com2), 1);
    const QList<qint64> counts = gateNear(m_port, frequency.toDouble());
    QVERIFY2(std::abs(counts.last() - frequency.toDouble()) <= 1.0,
             qPrintable(QStringLiteral("counts %1").arg(QDebug::toString(counts))));
}

void tst_SimGate::simCountedExactly_data()
{
    QTest::addColumn<QByteArray>("frequency");
    QTest::addColumn<QByteArray>("duty");
    for (const char *duty : { "10", "50", "90" })
        QTest::addRow("38 kHz, %s%%", duty) << QByteArray("38000") << QByteArray(duty);
    QTest::newRow("10 MHz") << QByteArray("10000000") << QByteArray("50");
    QTest::newRow("10 MHz, 1%") << QByteArray("10000000") << QByteArray("1");
}

// The sim counts its changes, so a gate reads FREQ within the 1 that the
// wave's phase at the two ends gives: far beyond what a sampling loop could
// follow. Only the times of the two count readings can spoil it, when a busy
// machine stretches both past a period of the signal; the gate then says so,
// and one of a few gates is sound.
void tst_SimGate::simCountedExactly()
{
    QFETCH(QByteArray, frequency);
    QFETCH(QByteArray, duty);
    qputenv("PORT_COM2", "sim:" + frequency + ',' + duty);
    QCOMPARE(m_port.OPENCOM(com2), 1);
    QVERIFY(m_port.DSRCHANGES() >= 0);

    constexpr int mostGates = 10;
    for (int gate = 0; gate < mostGates; ++gate) {
        const GateResult result = runGate(m_port);
        if (!result.doubtful()) {
            QVERIFY2(std::abs(double(result.reading) - frequency.toDouble()) <= 1.0,
                     QByteArray::number(qint64(result.reading)));
            return;
        }
        QVERIFY2(result.doubt == GateDoubt::Timing || result.doubt == GateDoubt::Interval,
                 doubtReason(result).c_str());
    }
    QFAIL("no sound gate");
}

QTEST_GUILESS_MAIN(tst_SimGate)
#include "tst_simgate.moc"

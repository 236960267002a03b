// SPDX-License-Identifier: MIT
// The analyzer backend through dlopen of libport.so, on libsigrok's demo
// device, whose pattern "incremental" makes channel Dk a square wave of
// 2^(k+1) samples: each gate counts exactly, timed by the device's own
// clock, or says it lacks samples; a rate is chosen for the signal when the
// mapping names none; the caller's stop flag ends a gate early. The demo
// paces its samples in real time.
#include "analyzermodule.h"
#include "environmentvariable.h"
#include "libportops.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <csignal>
#include <thread>

using namespace std::chrono_literals;

namespace {

constexpr char com2[] = "COM2,1200,N,8,1";
constexpr qint64 secondNs = 1000000000;
// Gates taken at most for one whole one: a gate that lacks samples is run
// again.
constexpr int attempts = 3;

} // namespace

class tst_AnalyzerDemo : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void exactGates_data();
    void exactGates();
    void choosesTheRate();
    void stopEndsTheGate();

private:
    const LoadedLibport m_library{TILVANO_LIBPORT_PATH};
    const LibportOps &m_port = m_library.ops();
    QTemporaryDir m_dir;
};

void tst_AnalyzerDemo::initTestCase()
{
    QVERIFY2(m_library.isLoaded(), m_library.error().c_str());
    QVERIFY(m_dir.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("config"))));
    qputenv("PORT_COM1", QFile::encodeName(m_dir.filePath(QStringLiteral("missing1"))));
}

void tst_AnalyzerDemo::init()
{
    SKIP_WITHOUT_ANALYZER_MODULE();
}

void tst_AnalyzerDemo::cleanup()
{
    m_port.CLOSECOM();
}

void tst_AnalyzerDemo::exactGates_data()
{
    QTest::addColumn<QByteArray>("mapping");
    QTest::addColumn<qint64>("rate");
    QTest::addColumn<qint64>("hertz");

    QTest::newRow("1 kHz: D4 at 32 kS/s") << QByteArray("sigrok:demo/D4@32000") << qint64(32000)
                                          << qint64(1000);
    QTest::newRow("38 kHz: D4 at 1.216 MS/s")
            << QByteArray("sigrok:demo/D4@1216000") << qint64(1216000) << qint64(38000);
    QTest::newRow("1 MHz: D2 at 8 MS/s") << QByteArray("sigrok:demo/D2@8000000")
                                         << qint64(8000000) << qint64(1000000);
}

// A gate that got every sample asked for counts the rises of exactly a
// second of the device's clock, within one; one that did not says so.
void tst_AnalyzerDemo::exactGates()
{
    QFETCH(QByteArray, mapping);
    QFETCH(qint64, rate);
    QFETCH(qint64, hertz);
    const EnvironmentVariable source("PORT_COM2", mapping);
    QVERIFY2(m_port.OPENCOM(com2) == 1, m_port.PORTERROR());
    bool whole = false;
    for (int attempt = 0; attempt < attempts && !whole; ++attempt) {
        port_sample_gate gate{};
        const long long rises = m_port.SAMPLEGATE(secondNs, nullptr, &gate);
        QCOMPARE(gate.rate_hz, rate);
        QCOMPARE(gate.asked, rate);
        QVERIFY(gate.got <= gate.asked);
        whole = gate.got == gate.asked;
        if (!whole)
            continue;
        QVERIFY2(qAbs(rises - hertz) <= 1, qPrintable(QString::number(rises)));
        // Dk of the pattern: a period of rate / hertz samples, half of it high.
        QCOMPARE(gate.shortest_run, rate / hertz / 2);
        QCOMPARE((gate.last_rise - gate.first_rise) % (rate / hertz), qint64(0));
    }
    QVERIFY(whole);
}

// With no rate in the mapping the port first looks at 24 MS/s, then runs at
// eight samples a period of what it saw and at least 1 MS/s. The demo's D4
// has 32 samples a period at any rate, so 24 MS/s gives way to 6 MS/s.
void tst_AnalyzerDemo::choosesTheRate()
{
    const EnvironmentVariable source("PORT_COM2", "sigrok:demo/D4");
    QVERIFY2(m_port.OPENCOM(com2) == 1, m_port.PORTERROR());
    port_sample_gate gate{};
    QCOMPARE(m_port.SAMPLEGATE(0, nullptr, &gate), 0);
    QCOMPARE(gate.rate_hz, qint64(6000000));
    const long long rises = m_port.SAMPLEGATE(secondNs / 10, nullptr, &gate);
    QCOMPARE(gate.rate_hz, qint64(6000000));
    QVERIFY(gate.got < gate.asked || qAbs(rises - 18750) <= 1);
}

// A gate of a minute ends soon after the stop flag is set, with fewer
// samples than asked and the rises among those.
void tst_AnalyzerDemo::stopEndsTheGate()
{
    const EnvironmentVariable source("PORT_COM2", "sigrok:demo/D4@32000");
    QVERIFY2(m_port.OPENCOM(com2) == 1, m_port.PORTERROR());
    volatile std::sig_atomic_t stop = 0;
    std::thread stopper([&stop] {
        std::this_thread::sleep_for(300ms);
        stop = 1;
    });
    QElapsedTimer timer;
    timer.start();
    port_sample_gate gate{};
    const long long rises = m_port.SAMPLEGATE(60 * secondNs, &stop, &gate);
    const qint64 tookMs = timer.elapsed();
    stopper.join();
    QCOMPARE(gate.asked, qint64(60 * 32000));
    QVERIFY2(gate.got < gate.asked, qPrintable(QString::number(gate.got)));
    QVERIFY2(tookMs < 30000, qPrintable(QString::number(tookMs)));
    QVERIFY(qAbs(rises - gate.got / 32) <= 1);
    // The port stays usable: the next gate runs whole or says it did not.
    const long long next = m_port.SAMPLEGATE(secondNs / 10, nullptr, &gate);
    QVERIFY(gate.got < gate.asked || qAbs(next - 100) <= 1);
}

QTEST_APPLESS_MAIN(tst_AnalyzerDemo)
#include "tst_analyzerdemo.moc"

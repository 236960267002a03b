// SPDX-License-Identifier: MIT
// A port that goes away in the middle of a gate: a fake whose DSR starts
// failing, a serial line that is unplugged or fails its reads, a sim mapping
// that is lost. The gate still ends on time, the reading is shown, and the
// port can be used again.
#include "fakegateclock.h"
#include "fakeserialline.h"
#include "gatewatch.h"
#include "realport.h"
#include "recordingport.h"
#include "windowtexts.h"

#include <QElapsedTimer>
#include <QtTest>

#include <optional>

using namespace std::chrono_literals;

namespace {

// However loaded the machine, a gate of 1000 ms that takes this long hangs.
constexpr qint64 hangingGateMs = 10000;

} // namespace

class tst_VanishingPort : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void fakeDsrStartsFailing_data();
    void fakeDsrStartsFailing();
    void serialLineFails_data();
    void serialLineFails();
    void simMappingLost();
};

void tst_VanishingPort::init()
{
    mapPort(1, "/nonexistent/tilvano-COM1");
    mapPort(2, "/nonexistent/tilvano-COM2");
}

void tst_VanishingPort::fakeDsrStartsFailing_data()
{
    QTest::addColumn<int>("goodSamples");
    QTest::addColumn<int>("failedValue");
    QTest::addColumn<QString>("reading");

    // The line toggles on every tenth sample, so 2000 good samples hold 100
    // rises after the baseline; then DSR gives one value for the rest of the
    // gate.
    QTest::newRow("reads off after 2000 samples") << 2000 << 0 << " 100 Hz";
    QTest::newRow("reads -1 after 2000 samples") << 2000 << -1 << " 100 Hz";
    QTest::newRow("stuck on after 2000 samples") << 2000 << 1 << " 100 Hz";
    QTest::newRow("reads the lowest value after 2000 samples") << 2000 << -32768 << " 100 Hz";
    QTest::newRow("reads off from the start") << 0 << 0 << " 0 Hz";
    QTest::newRow("reads -1 from the start") << 0 << -1 << " 0 Hz";
    QTest::newRow("stuck on from the start") << 0 << 1 << " 0 Hz";
}

void tst_VanishingPort::fakeDsrStartsFailing()
{
    QFETCH(int, goodSamples);
    QFETCH(int, failedValue);
    QFETCH(QString, reading);

    RecordingPort port;
    // The fine clock sees the samples 1 ns apart, so that the gate is sound
    // however often the logging fake is held off.
    FakeGateClock fineClock;
    fineClock.source = [&port] { return GateClock::Time(port.samples()); };
    MeterHarness meter(port.module(), fineClock);
    port.log.clear();
    QElapsedTimer gateClock;
    port.clock = [&](int n) {
        if (n == 0)
            gateClock.start();
        return std::int32_t(gateClock.elapsed());
    };
    port.dsr = [&](int n) {
        return std::int16_t(n < goodSamples ? n / 10 % 2 : failedValue);
    };

    meter.selection.pickCom2();
    QElapsedTimer wall;
    wall.start();
    QCOMPARE(meter.measure(), reading);
    const qint64 took = wall.elapsed();
    QVERIFY2(took >= 1000 && took < hangingGateMs, qPrintable(QString::number(took)));
    QCOMPARE(meter.form.lamp, std::optional(Lamp::Idle));
    QVERIFY(!meter.form.timerActive);

    // The user picks the port again, and it opens.
    port.openResults = {1};
    meter.selection.pickCom2();
    QVERIFY(meter.form.exit);
    QCOMPARE(meter.failures(), QStringList());
}

void tst_VanishingPort::serialLineFails_data()
{
    QTest::addColumn<bool>("unplugged");

    // 300 ms into the gate the line is unplugged, or its reads fail for 300 ms.
    QTest::newRow("unplugged") << true;
    QTest::newRow("reads fail for a while") << false;
}

void tst_VanishingPort::serialLineFails()
{
    QFETCH(bool, unplugged);

    const Module1 &port = realPort();
    FakeSerialLine line;
    QVERIFY(line.isValid());
    // A doubtful gate is run again; each counts the line's rises anew, and
    // the rises of the gates before are kept.
    FakeSerialLine *counted = &line;
    QList<int> earlierGates;
    GateWatch watch(port, [&] {
        if (watch.gates() > 1)
            earlierGates << counted->rises();
        counted->resetRises();
    });
    MeterHarness meter(watch.module());
    mapPort(2, line.path());

    meter.selection.pickCom2();
    QVERIFY2(meter.form.exit, "the serial backend refused the fake line");
    QVERIFY(line.rts() && line.dtr() && line.breakOn());

    if (unplugged)
        line.removeAfter(300ms);
    else
        line.failReadsBetween(300ms, 600ms);
    QElapsedTimer wall;
    wall.start();
    const QString reading = meter.measure();
    const qint64 took = wall.elapsed();
    QCOMPARE(line.isRemoved(), unplugged);
    QVERIFY(unplugged || line.failedReads() > 0);
    QVERIFY2(took >= 1000 && took < hangingGateMs, qPrintable(QString::number(took)));
    // The first gate saw the pulses the line gave while it could be read; a
    // busy machine can make it doubtful, and a gate run again after the
    // line was unplugged sees none. The reading is the last gate's.
    const int firstGate = earlierGates.isEmpty() ? line.rises() : earlierGates.first();
    QVERIFY2(firstGate > 0, qPrintable(QStringLiteral("gates before the last: %1, the last: %2")
                                               .arg(QDebug::toString(earlierGates))
                                               .arg(line.rises())));
    QCOMPARE(reading, meter.readoutOf(line.rises(), watch.gates()));

    // An unplugged line reads off; the user plugs it in again (the system
    // names it anew) and picks COM2. A line that came back is read as before.
    std::optional<FakeSerialLine> replugged;
    if (unplugged) {
        QCOMPARE(port.DSR(), std::int16_t(0));
        replugged.emplace();
        QVERIFY(replugged->isValid());
        mapPort(2, replugged->path());
        meter.selection.pickCom2();
        QVERIFY(meter.form.exit);
        QVERIFY(replugged->rts() && replugged->dtr());
    }
    FakeSerialLine &now = unplugged ? *replugged : line;
    QCOMPARE(meter.failures(), QStringList());
    counted = &now;
    const int gatesBefore = watch.gates();
    const QString again = meter.measure();
    QVERIFY(now.rises() > 0);
    QCOMPARE(again, meter.readoutOf(now.rises(), watch.gates() - gatesBefore));
    meter.selection.shutDown();
}

void tst_VanishingPort::simMappingLost()
{
    MeterHarness meter(realPort());
    mapPort(2, "sim:1000");
    meter.selection.pickCom2();
    QVERIFY(meter.form.exit);
    QVERIFY(meter.measure() != QString::fromStdString(Texts::Window::reading(0)));

    // The mapping now names a device that is not there: the pick fails, and
    // a measurement reads no port rather than the one that was open before.
    mapPort(2, "/nonexistent/tilvano-COM2");
    meter.selection.pickCom2();
    QVERIFY(!meter.form.exit);
    QCOMPARE(meter.failures(), QStringList{QString::fromUtf8(Texts::Window::com2Unreachable)});
    QElapsedTimer wall;
    wall.start();
    QCOMPARE(meter.measure(), QString::fromStdString(Texts::Window::reading(0)));
    QVERIFY(wall.elapsed() < hangingGateMs);

    mapPort(2, "sim:1000");
    meter.selection.pickCom2();
    QVERIFY(meter.form.exit);
    QVERIFY(meter.measure() != QString::fromStdString(Texts::Window::reading(0)));
    meter.selection.shutDown();
}

QTEST_GUILESS_MAIN(tst_VanishingPort)
#include "tst_vanishingport.moc"

// SPDX-License-Identifier: MIT
// A serial line that passes for a built-in port counting DSR changes in its
// interrupt: opened without waiting on it, counted; and one whose count
// stays put while the line changes, which libport finds out, so that the
// gate samples the line instead. The line carries 100 Hz either way. A port
// that counts times its changes with DSRWAIT: each wait brackets one.
#include "fakeserialline.h"
#include "realport.h"

#include <QElapsedTimer>
#include <QtTest>

using namespace std::chrono_literals;

Q_DECLARE_METATYPE(FakeSerialLine::Counting)

class tst_CountingLine : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { realPort().CLOSECOM(); }
    void countedOrFoundOut_data();
    void countedOrFoundOut();
    void waitsBracketEachChange();
};

void tst_CountingLine::countedOrFoundOut_data()
{
    QTest::addColumn<FakeSerialLine::Counting>("counting");
    QTest::addColumn<bool>("countsAfterTheGate");
    QTest::newRow("count follows the line") << FakeSerialLine::Counting::Exact << true;
    QTest::newRow("count stays put") << FakeSerialLine::Counting::Stuck << false;
}

void tst_CountingLine::countedOrFoundOut()
{
    QFETCH(FakeSerialLine::Counting, counting);
    QFETCH(bool, countsAfterTheGate);

    const Module1 &port = realPort();
    QVERIFY(port.DSRCHANGES);
    MeterHarness meter(port);
    FakeSerialLine line;
    QVERIFY(line.isValid());
    line.setCounting(counting);
    mapPort(1, "/nonexistent/tilvano-COM1");
    mapPort(2, line.path());

    // The wait that turns the modem-status interrupt on is cut short by the
    // library's timer, long before the fake's second is up.
    QElapsedTimer opening;
    opening.start();
    meter.selection.pickCom2();
    QVERIFY2(meter.form.exit, "the serial backend refused the fake line");
    QVERIFY2(opening.elapsed() < 500, qPrintable(QString::number(opening.elapsed())));
    QVERIFY(port.DSRCHANGES() >= 0);

    const QString reading = meter.measure();
    QCOMPARE(port.DSRCHANGES() >= 0, countsAfterTheGate);
    // A counted gate is sound; a sampled one may be held off on a busy
    // machine as long as a run of the line, three gates running, and is then
    // shown with ~. A plain reading is exact.
    const MeterReading &shown = *meter.form.reading;
    QVERIFY2(!countsAfterTheGate || !shown.approximate, qPrintable(reading));
    QVERIFY2(shown.approximate || std::abs(shown.hertz - 100) <= 1, qPrintable(reading));
}

// The wave changes every 5 ms on the monotonic clock, at whole multiples of
// 5 ms: each wait that reports a change gives a stretch holding the change's
// time, and the changes it counts between two waits are the grid's.
void tst_CountingLine::waitsBracketEachChange()
{
    const Module1 &port = realPort();
    QVERIFY(port.DSRWAIT);
    FakeSerialLine line;
    QVERIFY(line.isValid());
    line.setCounting(FakeSerialLine::Counting::Exact);
    mapPort(2, line.path());
    QCOMPARE(port.OPENCOM("COM2,1200,N,8,1"), 1);
    port.DSR();

    constexpr std::int64_t gridNs = 5000000;
    long long previousCount = -1;
    std::int64_t previousStep = 0;
    for (int wait = 0; wait < 20; ++wait) {
        std::int64_t earliest = -1;
        std::int64_t latest = -1;
        const std::int64_t until =
                std::chrono::steady_clock::now().time_since_epoch() / 1ns + 1000000000;
        const long long count = port.DSRWAIT(until, &earliest, &latest);
        QVERIFY2(count > previousCount, qPrintable(QString::number(count)));
        const std::int64_t step = latest / gridNs;
        QVERIFY2(earliest <= step * gridNs && step * gridNs <= latest,
                 qPrintable(QStringLiteral("%1 .. %2").arg(earliest).arg(latest)));
        // Where the stretch holds one step of the grid, it is the change's.
        if (previousCount >= 0 && earliest > (step - 1) * gridNs && latest - earliest < gridNs)
            QCOMPARE(count - previousCount, step - previousStep);
        previousCount = count;
        previousStep = step;
    }
    port.CLOSECOM();
    std::int64_t earliest = -1;
    std::int64_t latest = -1;
    QCOMPARE(port.DSRWAIT(0, &earliest, &latest), -1LL);
}

QTEST_MAIN(tst_CountingLine)
#include "tst_countingline.moc"

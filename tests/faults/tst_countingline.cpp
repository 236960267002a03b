// SPDX-License-Identifier: MIT
// A serial line that passes for a built-in port counting DSR changes in its
// interrupt: opened without waiting on it, counted; and one whose count
// stays put while the line changes, which libport finds out, so that the
// gate samples the line instead. The line carries 100 Hz either way.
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
    QVERIFY2(!countsAfterTheGate || !meter.form.approximate, qPrintable(reading));
    bool parsed = false;
    const int hertz = reading.mid(1).chopped(3).toInt(&parsed);
    QVERIFY2(parsed && (meter.form.approximate || std::abs(hertz - 100) <= 1), qPrintable(reading));
}

QTEST_MAIN(tst_CountingLine)
#include "tst_countingline.moc"

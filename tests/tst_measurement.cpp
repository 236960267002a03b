// SPDX-License-Identifier: MIT
// Start and the gate's event over a recording port and window: the order of
// lamp, readout and timer, and the reading text.
#include "measurement.h"
#include "recordingform.h"
#include "recordingport.h"

#include <QtTest>

class TestMeasurement : public QObject
{
    Q_OBJECT

private slots:
    void startArmsTheDelay();
    void startTwiceSetsItAgain();
    void gateShowsTheReading();
    void readingText_data();
    void readingText();
};

void TestMeasurement::startArmsTheDelay()
{
    RecordingPort port;
    RecordingForm form(port.log);
    Measurement measurement(port.module(), form);

    measurement.start();

    // Start does not touch the port, open or not.
    QCOMPARE(port.log, (QStringList{"Timer1 start", "lamp #00c000", "readout Merim     "}));
}

void TestMeasurement::startTwiceSetsItAgain()
{
    RecordingPort port;
    RecordingForm form(port.log);
    Measurement measurement(port.module(), form);

    measurement.start();
    measurement.start();

    QCOMPARE(port.log, (QStringList{"Timer1 start", "lamp #00c000", "readout Merim     ",
                                    "Timer1 start", "lamp #00c000", "readout Merim     "}));
    QVERIFY(form.timerActive);
}

void TestMeasurement::gateShowsTheReading()
{
    RecordingPort port;
    const QList<std::int16_t> samples = {0, 1, 0, 1};
    port.dsr = [&](int n) { return samples.at(n); };
    port.clock = [](int n) { return n < 4 ? n : 1000; };
    RecordingForm form(port.log);
    Measurement measurement(port.module(), form);
    measurement.start();
    port.log.clear();

    measurement.gate();

    QCOMPARE(port.log,
             (QStringList{"REALTIME -1", "TIMEINIT", "TIMEREAD", "DSR", "TIMEREAD", "DSR",
                          "TIMEREAD", "DSR", "TIMEREAD", "DSR", "TIMEREAD", "REALTIME 0",
                          "lamp #ff0000", "readout  2 Hz", "Timer1 stop"}));
    QVERIFY(!form.timerActive);
}

void TestMeasurement::readingText_data()
{
    QTest::addColumn<int>("pulses");
    QTest::addColumn<QString>("expected");
    QTest::newRow("none") << 0 << QStringLiteral(" 0 Hz");
    QTest::newRow("four digits") << 1234 << QStringLiteral(" 1234 Hz");
    QTest::newRow("beyond 16 bits") << 70000 << QStringLiteral(" 70000 Hz");
}

void TestMeasurement::readingText()
{
    QFETCH(int, pulses);
    QFETCH(QString, expected);

    RecordingPort port;
    port.dsr = [](int n) { return std::int16_t(n % 2); };
    port.clock = [&](int n) { return n <= 2 * pulses ? 0 : 1000; };
    RecordingForm form(port.log);
    Measurement measurement(port.module(), form);

    measurement.gate();

    QCOMPARE(form.readout, expected);
    QCOMPARE(form.lamp, QColor(255, 0, 0));
}

QTEST_MAIN(TestMeasurement)
#include "tst_measurement.moc"

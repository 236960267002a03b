// SPDX-License-Identifier: MIT
// tilvano-count's text for people, over readings a scripted Counter gives:
// the line per reading with its steps written out, and the live line on a
// terminal, fitted to the terminal's width by leaving out its least
// important parts, its minimum and maximum with the decimals of their own
// readings.
#include "scriptedrun.h"
#include "terminalwidth.h"

#include <QtTest>

using namespace std::chrono_literals;

Q_DECLARE_METATYPE(Reading)

namespace {

// 13 rises 80 ms apart: 12.50000 Hz by the reciprocal.
Reading reciprocal(bool doubtful = false)
{
    const Reading reading = timedCountOf(13, 960ms, 100ns);
    return doubtful ? doubted(reading) : reading;
}

// The lines a run of `readings` wrote as the live line on a terminal
// `columns` wide (0: none told), without their carriage returns; nothing
// where the run failed, or did not write each line after a carriage return
// and end the last one.
std::optional<QList<QByteArray>> liveLines(const QList<Reading> &readings, unsigned short columns)
{
    PseudoTerminal terminal;
    if (!terminal.isValid() || !terminal.setColumns(columns))
        return std::nullopt;
    ScriptedCounter counter(std::vector<Reading>(readings.begin(), readings.end()));
    const volatile std::sig_atomic_t stop = 0;
    const Output output = run(counter, setupFor(Options::Format::Text, readings.size()), &stop,
                              terminal.terminal());
    const QByteArray shown = terminal.closeAndReadAll();
    if (output.status != 0 || !shown.startsWith('\r') || !shown.endsWith('\n')
        || shown.count('\n') != 1) {
        qWarning("written: %s", shown.constData());
        return std::nullopt;
    }
    QList<QByteArray> lines = shown.chopped(1).split('\r');
    lines.removeFirst();
    return lines;
}

} // namespace

class tst_CountText : public QObject
{
    Q_OBJECT

private slots:
    void linePerReading_data();
    void linePerReading();
    void liveLineFits_data();
    void liveLineFits();
    void extremesKeepTheirDecimals();
};

void tst_CountText::linePerReading_data()
{
    QTest::addColumn<Reading>("reading");
    QTest::addColumn<QByteArray>("line");

    const Reading doubtful = doubted(countOf(554));
    QTest::newRow("whole hertz") << countOf(555) << QByteArray("555 Hz, polled\n");
    QTest::newRow("doubtful") << doubtful << QByteArray("554 Hz, polled, doubtful (sampling held off 0.400 ms)\n");
    QTest::newRow("reciprocal") << reciprocal() << QByteArray("12.50000 Hz, reciprocal\n");
    QTest::newRow("100 ms, steps of 10 Hz")
            << countOf(55, 100ms) << QByteArray("550 Hz (steps of 10 Hz), polled\n");
    QTest::newRow("10 ms, steps of 100 Hz, without an exponent")
            << countOf(5, 10ms) << QByteArray("500 Hz (steps of 100 Hz), polled\n");
}

// Not on a terminal: a line per reading, without the running values.
void tst_CountText::linePerReading()
{
    QFETCH(Reading, reading);
    QFETCH(QByteArray, line);
    ScriptedCounter counter({reading});
    const volatile std::sig_atomic_t stop = 0;
    const Output output = run(counter, setupFor(Options::Format::Text, 2), &stop);
    QCOMPARE(output.status, 0);
    QCOMPARE(output.out, line + line);
}

void tst_CountText::liveLineFits_data()
{
    QTest::addColumn<int>("columns");
    QTest::addColumn<QList<Reading>>("readings");
    // The last line written, without its padding.
    QTest::addColumn<QByteArray>("last");

    // Two sound readings give the running values; the last, doubtful one
    // shows its doubt.
    const QList<Reading> doubtful = {reciprocal(false), reciprocal(false), reciprocal(true)};
    const QList<Reading> steps = {countOf(5, 10ms), countOf(6, 10ms)};
    QTest::newRow("wide: all of it")
            << 200 << doubtful
            << QByteArray("12.50000 Hz, reciprocal, doubtful (sampling held off 0.400 ms)   min "
                          "12.50000 Hz  max 12.50000 Hz  mean 12.500000 Hz  (3)");
    const QByteArray at80 = "12.50000 Hz, doubtful   min 12.50000 Hz  max 12.50000 Hz  mean "
                            "12.500000 Hz";
    QTest::newRow("80 columns: without the count and the method") << 80 << doubtful << at80;
    QTest::newRow("width not told: 80 columns") << 0 << doubtful << at80;
    QTest::newRow("60 columns: without the minimum and maximum")
            << 60 << doubtful << QByteArray("12.50000 Hz, doubtful  mean 12.500000 Hz");
    QTest::newRow("30 columns: the reading and its doubt")
            << 30 << doubtful << QByteArray("12.50000 Hz, doubtful");
    QTest::newRow("12 columns: the reading alone") << 12 << doubtful << QByteArray("12.50000 Hz");
    QTest::newRow("8 columns: the reading cut") << 8 << doubtful << QByteArray("12.5000");
    QTest::newRow("steps kept longer than the mean")
            << 40 << steps << QByteArray("600 Hz (steps of 100 Hz)  mean 550.0 Hz");
}

// Every line fits the terminal and leaves its last column free, so none
// wraps; the parts left out go least important first: the count, the
// method, why the reading is doubtful, the minimum and maximum, the mean,
// the steps, the doubt.
void tst_CountText::liveLineFits()
{
    QFETCH(int, columns);
    QFETCH(QList<Reading>, readings);
    QFETCH(QByteArray, last);
    const std::size_t width = columns > 0 ? std::size_t(columns) : defaultTerminalColumns;
    const std::optional<QList<QByteArray>> lines = liveLines(readings, ushort(columns));
    QVERIFY(lines);
    QCOMPARE(lines->size(), readings.size());
    for (const QByteArray &line : *lines)
        QVERIFY2(std::size_t(line.size()) < width, line.constData());
    QCOMPARE(lines->last().trimmed(), last);
}

// A minimum from the reciprocal keeps its decimals after a count that has
// none, and a maximum from the count shows none.
void tst_CountText::extremesKeepTheirDecimals()
{
    const std::optional<QList<QByteArray>> lines = liveLines({reciprocal(), countOf(13)}, 200);
    QVERIFY(lines);
    QCOMPARE(lines->value(1).trimmed(),
             QByteArray("13 Hz, polled   min 12.50000 Hz  max 13 Hz  mean 12.8 Hz  (2)"));
}

QTEST_APPLESS_MAIN(tst_CountText)
#include "tst_counttext.moc"

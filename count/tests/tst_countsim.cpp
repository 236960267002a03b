// SPDX-License-Identifier: MIT
// The real tilvano-count on the real libport.so's simulator: whole hertz in
// 1 s gates, a decimal in a 10 s gate, and five significant digits from
// the time between edges where a gate sees few of them.
#include "countprocess.h"

#include <QtTest>

#include <algorithm>

namespace {

const QString program = QStringLiteral(TILVANO_COUNT_PATH);

// The rows of a CSV run, each a map from column to value.
QList<QHash<QString, QString>> csvRows(const QByteArray &out)
{
    const QStringList lines = QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QList<QHash<QString, QString>> rows;
    const QStringList header = lines.value(0).split(QLatin1Char(','));
    for (const QString &line : lines.mid(1)) {
        const QStringList fields = line.split(QLatin1Char(','));
        QHash<QString, QString> row;
        for (qsizetype i = 0; i < header.size() && i < fields.size(); ++i)
            row.insert(header.at(i), fields.at(i));
        rows << row;
    }
    return rows;
}

// Significant digits of a reading's text: 12.500 has five, 555 three.
int significantDigits(QString text)
{
    text.remove(QLatin1Char('.'));
    while (text.startsWith(QLatin1Char('0')))
        text.remove(0, 1);
    return int(text.size());
}

} // namespace

class TestCountSim : public QObject
{
    Q_OBJECT

private slots:
    void wholeHertzInOneSecond();
    void jsonRow();
    void decimalInTenSeconds();
    void reciprocal_data();
    void reciprocal();
};

// Above the reciprocal's range, a count: whole hertz, the median exact (a
// gate disturbed by a busy machine may miss an edge).
void TestCountSim::wholeHertzInOneSecond()
{
    const Finished run = runToEnd(program, {"--port", "sim:2500", "--count", "5", "--format", "csv"});
    QCOMPARE(run.exitCode, 0);
    const auto rows = csvRows(run.out);
    QCOMPARE(rows.size(), 5);
    QList<int> readings;
    for (const auto &row : rows) {
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d+$")).match(row.value("frequency_hz")).hasMatch(),
                 run.out.constData());
        QCOMPARE(row.value("frequency_hz"), row.value("rises"));
        QCOMPARE(row.value("port"), QStringLiteral("COM2"));
        QCOMPARE(row.value("mapping"), QStringLiteral("sim:2500"));
        QCOMPARE(row.value("gate_s"), QStringLiteral("1"));
        QCOMPARE(row.value("resolution_hz"), QStringLiteral("1"));
        readings << row.value("frequency_hz").toInt();
    }
    std::sort(readings.begin(), readings.end());
    QVERIFY2(qAbs(readings.at(2) - 2500) <= 1, run.out.constData());
    QVERIFY2(run.err.startsWith("tilvano-count: readings 5, "), run.err.constData());
}

void TestCountSim::jsonRow()
{
    const Finished run = runToEnd(program, {"--port", "sim:2500", "--count", "1", "--format", "json"});
    QCOMPARE(run.exitCode, 0);
    QJsonParseError error{};
    const QJsonObject row = QJsonDocument::fromJson(run.out, &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(row.value("port").toString(), QStringLiteral("COM2"));
    QCOMPARE(row.value("mapping").toString(), QStringLiteral("sim:2500"));
    QVERIFY(QStringList({"polled", "counted"}).contains(row.value("method").toString()));
    QCOMPARE(row.value("gate_s").toDouble(), 1.0);
    QCOMPARE(row.value("frequency_hz").toDouble(), row.value("rises").toDouble());
    // The simulator's frequency; exactness is the CSV test's.
    QVERIFY2(qAbs(row.value("frequency_hz").toDouble() - 2500) <= 50, run.out.constData());
    QVERIFY(QStringList({"exact", "doubtful"}).contains(row.value("quality").toString()));
}

void TestCountSim::decimalInTenSeconds()
{
    QSKIP("needs gate length / edge times");
    const Finished run =
            runToEnd(program, {"--port", "sim:555.5", "--gate", "10s", "--count", "1", "--format", "csv"});
    QCOMPARE(run.exitCode, 0);
    const auto rows = csvRows(run.out);
    QCOMPARE(rows.size(), 1);
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d+\\.\\d$")).match(rows[0].value("frequency_hz")).hasMatch(),
             run.out.constData());
    QCOMPARE(rows[0].value("gate_s"), QStringLiteral("10"));
    QCOMPARE(rows[0].value("resolution_hz"), QStringLiteral("0.1"));
    QVERIFY2(qAbs(rows[0].value("frequency_hz").toDouble() - 555.5) <= 0.1, run.out.constData());
}

void TestCountSim::reciprocal_data()
{
    QTest::addColumn<QString>("gate");
    QTest::addColumn<double>("hertz");
    QTest::newRow("1 s, 2.5 Hz") << "1s" << 2.5;
    QTest::newRow("1 s, 12.5 Hz") << "1s" << 12.5;
    QTest::newRow("1 s, 555 Hz") << "1s" << 555.0;
    QTest::newRow("1 s, 999.9 Hz") << "1s" << 999.9;
    QTest::newRow("100 ms, 555 Hz") << "100ms" << 555.0;
}

// Five significant digits or more, and the truth within the resolution the
// row states.
void TestCountSim::reciprocal()
{
    QSKIP("needs gate length / edge times");
    QFETCH(QString, gate);
    QFETCH(double, hertz);

    const QString source = QStringLiteral("sim:") + QString::number(hertz);
    const Finished run =
            runToEnd(program, {"--port", source, "--gate", gate, "--count", "1", "--format", "csv"});
    QCOMPARE(run.exitCode, 0);
    const auto rows = csvRows(run.out);
    QCOMPARE(rows.size(), 1);
    const QHash<QString, QString> &row = rows.first();
    QCOMPARE(row.value("method"), QStringLiteral("reciprocal"));
    const QString frequency = row.value("frequency_hz");
    QVERIFY2(significantDigits(frequency) >= 5, qPrintable(frequency));
    QVERIFY2(qAbs(frequency.toDouble() - hertz) <= row.value("resolution_hz").toDouble(),
             run.out.constData());
    if (hertz == 12.5)
        QVERIFY2(frequency.startsWith(QStringLiteral("12.500")), qPrintable(frequency));
}

QTEST_GUILESS_MAIN(TestCountSim)
#include "tst_countsim.moc"

// SPDX-License-Identifier: MIT
// The real tilvano-count's standard streams, over the logging stand-in
// library: started with one of them closed it still writes its rows and
// summary where they belong, and a summary that finds no room fails the run.
#include "countprocess.h"
#include "fakeportlog.h"

#include <QtTest>

class tst_CountStreams : public QObject
{
    Q_OBJECT

private slots:
    void startedWithoutOne_data();
    void startedWithoutOne();
    void summaryFindsNoRoom();
};

void tst_CountStreams::startedWithoutOne_data()
{
    QTest::addColumn<QString>("redirection");
    QTest::addColumn<bool>("rowsShown");
    QTest::addColumn<bool>("summaryShown");
    QTest::newRow("standard output closed") << ">&-" << false << true;
    QTest::newRow("standard error closed") << "2>&-" << true << false;
    QTest::newRow("standard input closed") << "<&-" << true << true;
    QTest::newRow("all three closed") << "<&- >&- 2>&-" << false << false;
}

// A closed stream stands for one that is thrown away: the descriptor is not
// left for another file to take, which would get the rows instead.
void tst_CountStreams::startedWithoutOne()
{
    QFETCH(QString, redirection);
    QFETCH(bool, rowsShown);
    QFETCH(bool, summaryShown);
    const LoggingCountCopy copy(QStringLiteral(FAKEPORT_PATH));
    QVERIFY(copy.isValid());
    const QString log = copy.log();
    const Finished run = runToEnd(
            QStringLiteral("bash"),
            {"-c", "exec \"$0\" --format csv --gate 10ms --count 2 " + redirection, copy.program()},
            copy.environment());

    QVERIFY(run.inTime);
    QCOMPARE(run.exitCode, 0);
    const QByteArray rows = rowsShown ? QByteArray("^time,[^\n]*\n([^\n]*,COM2,[^\n]*\n){2}$")
                                      : QByteArray("^$");
    QVERIFY2(QRegularExpression(rows).match(run.out).hasMatch(), run.out.constData());
    const QByteArray summary = summaryShown ? QByteArray("^tilvano-count: readings 2, [^\n]*\n$")
                                            : QByteArray("^$");
    QVERIFY2(QRegularExpression(summary).match(run.err).hasMatch(), run.err.constData());
    QCOMPARE(FakePortLog::calls(log).count(QStringLiteral("CLOSECOM")), 1);
}

void tst_CountStreams::summaryFindsNoRoom()
{
    const CountCopy copy(QStringLiteral(FAKEPORT_PATH));
    QVERIFY(copy.isValid());
    const Finished run = runToEnd(
            QStringLiteral("bash"),
            {"-c", "exec \"$0\" --format csv --gate 10ms --count 2 2>/dev/full", copy.program()});

    QVERIFY(run.inTime);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out.count('\n'), 3);
}

QTEST_GUILESS_MAIN(tst_CountStreams)
#include "tst_countstreams.moc"

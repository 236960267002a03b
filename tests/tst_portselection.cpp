// SPDX-License-Identifier: MIT
// Start-up, the COM1 and COM2 picks and shutdown, over a recording port and
// a recording window: calls and messages in order, the flag, the option.
#include "portselection.h"
#include "recordingform.h"
#include "recordingport.h"

#include <QtTest>

namespace {

const QString openCom1 = QStringLiteral("OPENCOM COM1,1200,N,8,1");
const QString openCom2 = QStringLiteral("OPENCOM COM2,1200,N,8,1");
const QStringList linesOn = {QStringLiteral("TXD 1"), QStringLiteral("RTS 1"),
                             QStringLiteral("DTR 1")};

} // namespace

class TestPortSelection : public QObject
{
    Q_OBJECT

private slots:
    void startUp_data();
    void startUp();
    void pick_data();
    void pick();
    void shutDownClosesOnce();
};

void TestPortSelection::startUp_data()
{
    QTest::addColumn<QList<std::int16_t>>("openResults");
    QTest::addColumn<QStringList>("expectedLog");
    QTest::addColumn<bool>("exitEnabled");
    QTest::addColumn<bool>("option1Selected");

    const QStringList end = linesOn + QStringList{QStringLiteral("interval 1500")};
    QTest::newRow("COM2 opens") << QList<std::int16_t>{1} << QStringList{openCom2} + end
                                << true << false;
    QTest::newRow("COM2 opens with another non-zero result")
            << QList<std::int16_t>{-7} << QStringList{openCom2} + end << true << false;
    // The fallback opens COM1, then selecting Option1 opens it once more.
    const QStringList fallback = {openCom2, openCom1, QStringLiteral("select Option1"), openCom1};
    const QStringList opened = fallback + linesOn + end;
    const QStringList failed = fallback + QStringList{QStringLiteral("message COM1 ni dosegljiv")}
            + linesOn + QStringList{QStringLiteral("message napaka COM Interface")} + end;
    QTest::newRow("COM2 fails, COM1 opens twice")
            << QList<std::int16_t>{0, 1, 1} << opened << true << true;
    QTest::newRow("COM2 fails, COM1 opens only the second time")
            << QList<std::int16_t>{0, 0, 1} << opened << true << true;
    QTest::newRow("COM2 fails, the second COM1 attempt fails")
            << QList<std::int16_t>{0, 1, 0} << failed << false << true;
    QTest::newRow("both ports fail") << QList<std::int16_t>{0, 0, 0} << failed << false << true;
}

void TestPortSelection::startUp()
{
    QFETCH(QList<std::int16_t>, openResults);
    QFETCH(QStringList, expectedLog);
    QFETCH(bool, exitEnabled);
    QFETCH(bool, option1Selected);

    RecordingPort port;
    port.openResults = openResults;
    RecordingForm form(port.log);
    PortSelection selection(port.module(), form);
    form.onOption1Selected = [&] { selection.pickCom1(); };

    selection.startUp();

    QCOMPARE(port.log, expectedLog);
    QCOMPARE(form.exit, exitEnabled);
    QCOMPARE(form.option1Selected, option1Selected);
    QCOMPARE(form.interval, std::chrono::milliseconds(1500));
    QCOMPARE(port.count(QStringLiteral("CLOSECOM")), 0);
}

void TestPortSelection::pick_data()
{
    QTest::addColumn<bool>("com1");
    QTest::addColumn<bool>("flagBefore");
    QTest::addColumn<std::int16_t>("openResult");
    QTest::addColumn<QStringList>("expectedLog");
    QTest::addColumn<bool>("exitEnabled");

    const QString com1Message = QStringLiteral("message COM1 ni dosegljiv");
    const QString com2Message = QStringLiteral("message COM2 ni dosegljiv");
    QTest::newRow("COM1 opens") << true << false << std::int16_t(1)
                                << QStringList{openCom1} + linesOn << true;
    QTest::newRow("COM1 fails") << true << true << std::int16_t(0)
                                << QStringList{openCom1, com1Message} + linesOn << false;
    QTest::newRow("COM2 opens over a working COM1") << false << true << std::int16_t(1)
                                                   << QStringList{openCom2} + linesOn << true;
    QTest::newRow("COM2 fails while COM1 works")
            << false << true << std::int16_t(0) << QStringList{openCom2, com2Message} + linesOn
            << false;
}

void TestPortSelection::pick()
{
    QFETCH(bool, com1);
    QFETCH(bool, flagBefore);
    QFETCH(std::int16_t, openResult);
    QFETCH(QStringList, expectedLog);
    QFETCH(bool, exitEnabled);

    RecordingPort port;
    port.openResults = {openResult};
    RecordingForm form(port.log);
    form.exit = flagBefore;
    PortSelection selection(port.module(), form);

    com1 ? selection.pickCom1() : selection.pickCom2();

    // The port open until now is not closed first.
    QCOMPARE(port.log, expectedLog);
    QCOMPARE(form.exit, exitEnabled);
}

void TestPortSelection::shutDownClosesOnce()
{
    RecordingPort port;
    RecordingForm form(port.log);
    PortSelection selection(port.module(), form);

    selection.shutDown();

    QCOMPARE(port.log, QStringList{QStringLiteral("CLOSECOM")});
}

QTEST_MAIN(TestPortSelection)
#include "tst_portselection.moc"

// SPDX-License-Identifier: MIT
// Start-up, the COM1 and COM2 picks and shutdown, over a recording port and
// a recording window: calls and messages in order, the flag, the option, the
// lines said about failed opens, and a shutdown that comes during a message.
#include "environmentvariable.h"
#include "openreport.h"
#include "portselection.h"
#include "recordingform.h"
#include "recordingport.h"
#include "startuprows.h"

#include <QtTest>

namespace {

const QString openCom1 = QStringLiteral("OPENCOM COM1,1200,N,8,1");
const QString openCom2 = QStringLiteral("OPENCOM COM2,1200,N,8,1");
const QStringList linesOn = {QStringLiteral("TXD 1"), QStringLiteral("RTS 1"),
                             QStringLiteral("DTR 1")};

// A port selection over a recording port and a recording window whose
// opens give `openResults`.
struct Rig
{
    explicit Rig(const QList<std::int16_t> &openResults, ReportLine say = {})
        : selection(port.module(), form, std::move(say))
    {
        port.openResults = openResults;
    }
    Rig(const Rig &) = delete;
    Rig &operator=(const Rig &) = delete;

    RecordingPort port;
    RecordingForm form{port.log};
    PortSelection selection;
};

} // namespace

class tst_PortSelection : public QObject
{
    Q_OBJECT

private slots:
    void startUp_data();
    void startUp();
    void pick_data();
    void pick();
    void shutDownClosesOnce();
    void shutDownDuringAMessage_data();
    void shutDownDuringAMessage();
    void saysWhyOpensFailed_data();
    void saysWhyOpensFailed();
    void readsTheTextsRightAfterTheOpen();
};

void tst_PortSelection::startUp_data()
{
    QTest::addColumn<QList<std::int16_t>>("openResults");
    QTest::addColumn<QStringList>("expectedLog");
    QTest::addColumn<bool>("exitEnabled");
    QTest::addColumn<bool>("option1Selected");

    for (const StartUpRow &row : startUpRows()) {
        QTest::newRow(row.name) << row.openResults << row.log << row.exitEnabled
                                << row.option1Selected;
    }
}

void tst_PortSelection::startUp()
{
    QFETCH(QList<std::int16_t>, openResults);
    QFETCH(QStringList, expectedLog);
    QFETCH(bool, exitEnabled);
    QFETCH(bool, option1Selected);

    Rig rig(openResults);
    const RecordingPort &port = rig.port;
    const RecordingForm &form = rig.form;

    rig.selection.startUp();

    QCOMPARE(port.log, expectedLog);
    QCOMPARE(form.exit, exitEnabled);
    QCOMPARE(form.option1Selected, option1Selected);
    QCOMPARE(form.interval, std::chrono::milliseconds(1500));
    QCOMPARE(port.count(QStringLiteral("CLOSECOM")), 0);
}

void tst_PortSelection::pick_data()
{
    QTest::addColumn<bool>("com1");
    QTest::addColumn<bool>("com1OpenBefore");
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

void tst_PortSelection::pick()
{
    QFETCH(bool, com1);
    QFETCH(bool, com1OpenBefore);
    QFETCH(std::int16_t, openResult);
    QFETCH(QStringList, expectedLog);
    QFETCH(bool, exitEnabled);

    RecordingPort port;
    RecordingForm form(port.log);
    PortSelection selection(port.module(), form);
    if (com1OpenBefore) {
        port.openResults = {1};
        selection.pickCom1();
        QVERIFY(form.exit);
        port.log.clear();
    }
    port.openResults = {openResult};

    com1 ? selection.pickCom1() : selection.pickCom2();

    // The port open until now is not closed first.
    QCOMPARE(port.log, expectedLog);
    QCOMPARE(form.exit, exitEnabled);
}

void tst_PortSelection::shutDownClosesOnce()
{
    RecordingPort port;
    RecordingForm form(port.log);
    PortSelection selection(port.module(), form);

    selection.shutDown();

    QCOMPARE(port.log, QStringList{QStringLiteral("CLOSECOM")});
}

void tst_PortSelection::shutDownDuringAMessage_data()
{
    QTest::addColumn<QList<std::int16_t>>("openResults");
    QTest::addColumn<bool>("pickCom2");
    QTest::addColumn<QString>("message");

    QTest::newRow("start-up's COM1 message")
            << QList<std::int16_t>{0, 0, 0} << false << QStringLiteral("COM1 ni dosegljiv");
    QTest::newRow("start-up's last message")
            << QList<std::int16_t>{0, 0, 0} << false << QStringLiteral("napaka COM Interface");
    QTest::newRow("a pick's message")
            << QList<std::int16_t>{1, 0} << true << QStringLiteral("COM2 ni dosegljiv");
}

// A signal closes the window while a message waits for OK; the operation
// that showed it goes on to its end, and only then is the port closed.
void tst_PortSelection::shutDownDuringAMessage()
{
    QFETCH(QList<std::int16_t>, openResults);
    QFETCH(bool, pickCom2);
    QFETCH(QString, message);

    Rig rig(openResults);
    const RecordingPort &port = rig.port;
    rig.form.onFailureShown = [&rig, &message](const QString &text) {
        if (text == message)
            rig.selection.shutDown();
    };

    rig.selection.startUp();
    if (pickCom2)
        rig.selection.pickCom2();

    QVERIFY(port.log.contains(QStringLiteral("message ") + message));
    QCOMPARE(port.count(QStringLiteral("CLOSECOM")), 1);
    QCOMPARE(port.log.last(), QStringLiteral("CLOSECOM"));
}

void tst_PortSelection::saysWhyOpensFailed_data()
{
    QTest::addColumn<bool>("reasons");
    QTest::addColumn<QList<std::int16_t>>("openResults");
    QTest::addColumn<QList<QByteArray>>("errors");
    QTest::addColumn<QList<QByteArray>>("warnings");
    QTest::addColumn<QStringList>("said");
    // PORT_COM1 and PORT_COM2 while the row runs; empty is unset.
    QTest::addColumn<QByteArray>("com1Source");
    QTest::addColumn<QByteArray>("com2Source");

    // Start-up opens COM2, COM1, COM1 while they fail; then COM2 is picked.
    const QString com1Unsaid = QStringLiteral("COM1 could not be opened; this libport.so does not say why");
    const QString com2Unsaid = QStringLiteral("COM2 could not be opened; this libport.so does not say why");
    QTest::newRow("a library without PORTERROR")
            << false << QList<std::int16_t>{0, 0, 0, 0} << QList<QByteArray>{} << QList<QByteArray>{}
            << QStringList{com2Unsaid, com1Unsaid, com2Unsaid} << QByteArray() << QByteArray();
    // The variable is the mapping that wins over the ports file and the
    // default, so the program can name it itself.
    QTest::newRow("a library without PORTERROR, the ports mapped by the environment")
            << false << QList<std::int16_t>{0, 0, 0, 0} << QList<QByteArray>{} << QList<QByteArray>{}
            << QStringList{"COM2 (mapped to sim:x by PORT_COM2) could not be opened; this "
                           "libport.so does not say why",
                           "COM1 (mapped to /nonexistent/c1 by PORT_COM1) could not be opened; "
                           "this libport.so does not say why",
                           "COM2 (mapped to sim:x by PORT_COM2) could not be opened; this "
                           "libport.so does not say why"}
            << QByteArray("/nonexistent/c1") << QByteArray("sim:x");
    const QString com2Escaped = QStringLiteral("COM2 (mapped to sim:\\x1b[2J by PORT_COM2) could not "
                                               "be opened; this libport.so does not say why");
    QTest::newRow("a library without PORTERROR, a mapping that would act on a terminal")
            << false << QList<std::int16_t>{0, 0, 0, 0} << QList<QByteArray>{} << QList<QByteArray>{}
            << QStringList{com2Escaped, com1Unsaid, com2Escaped} << QByteArray()
            << QByteArray("sim:\x1b[2J");
    const QByteArray com2Bad = "COM2 is mapped to sim:abc (PORT_COM2): not a frequency";
    const QByteArray com1Missing = "COM1 is mapped to /nonexistent/x (PORT_COM1): no such file";
    QTest::newRow("PORTERROR's texts, the repeated one once")
            << true << QList<std::int16_t>{0, 0, 0, 1}
            << QList<QByteArray>{com2Bad, com1Missing, com1Missing, ""} << QList<QByteArray>{}
            << QStringList{com2Bad, com1Missing} << QByteArray("/nonexistent/x") << QByteArray();
    QTest::newRow("a failure after an open said again")
            << true << QList<std::int16_t>{0, 1, 1, 0}
            << QList<QByteArray>{com2Bad, "", "", com2Bad} << QList<QByteArray>{}
            << QStringList{com2Bad, com2Bad} << QByteArray() << QByteArray();
    QTest::newRow("PORTERROR empty after a failure")
            << true << QList<std::int16_t>{0, 1, 1, 1} << QList<QByteArray>{} << QList<QByteArray>{}
            << QStringList{com2Unsaid} << QByteArray() << QByteArray();
    QTest::newRow("warnings once each, before the failure")
            << true << QList<std::int16_t>{0, 0, 0, 1}
            << QList<QByteArray>{com2Bad, com1Missing, com1Missing}
            << QList<QByteArray>{"ports.conf:1: a\nports.conf:2: b\n", "ports.conf:2: b\n",
                                 "ports.conf:3: c\n", "ports.conf:1: a\n"}
            << QStringList{"ports.conf:1: a", "ports.conf:2: b", com2Bad, com1Missing,
                           "ports.conf:3: c"}
            << QByteArray() << QByteArray();
}

void tst_PortSelection::saysWhyOpensFailed()
{
    QFETCH(bool, reasons);
    QFETCH(QList<std::int16_t>, openResults);
    QFETCH(QList<QByteArray>, errors);
    QFETCH(QList<QByteArray>, warnings);
    QFETCH(QStringList, said);
    QFETCH(QByteArray, com1Source);
    QFETCH(QByteArray, com2Source);

    const EnvironmentVariable com1("PORT_COM1", com1Source);
    const EnvironmentVariable com2("PORT_COM2", com2Source);
    QStringList lines;
    Rig rig(openResults, [&lines](const std::string &line) { lines << QString::fromStdString(line); });
    if (reasons)
        rig.port.offerReasons();
    rig.port.errorTexts = errors;
    rig.port.warningTexts = warnings;

    rig.selection.startUp();
    rig.selection.pickCom2();

    QCOMPARE(lines, said);
    // What the window shows is the same as without the lines.
    QCOMPARE(rig.port.count(QStringLiteral("OPENCOM")), openResults.size());
}

// The library's texts are valid until its next call: both are read before
// anything else reaches it, and before the failure is shown.
void tst_PortSelection::readsTheTextsRightAfterTheOpen()
{
    Rig rig({0}, [](const std::string &) {});
    rig.port.offerReasons();

    rig.selection.pickCom2();

    QCOMPARE(rig.port.log, (QStringList{openCom2, "PORTERROR", "PORTWARNINGS",
                                    "message COM2 ni dosegljiv"}
                        + linesOn));
}

QTEST_MAIN(tst_PortSelection)
#include "tst_portselection.moc"

// SPDX-License-Identifier: MIT
// Exclusive use of a serial line, on a pseudo-terminal that stands for one:
// while Tilvano holds the line no other program opens it, and a line that
// another program holds makes the pick fail with its message while the meter
// goes on. Root passes exclusive use by, so the other program, or Tilvano,
// runs in a child that has given up root.
#include "childprocess.h"
#include "fakeserialline.h"
#include "gatewatch.h"
#include "comport.h"
#include "realport.h"
#include "windowtexts.h"

#include <QtTest>

#include <cerrno>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// Opens the line as another program would; returns "open" or the errno's name.
QByteArray openAsOtherProgram(const QByteArray &path)
{
    const int fd = open(path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == EBUSY ? "busy" : "error " + QByteArray::number(errno);
    close(fd);
    return "open";
}

} // namespace

class tst_Exclusive : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void heldLineRefusesOthers();
    void lineHeldByAnother_data();
    void lineHeldByAnother();
};

void tst_Exclusive::init()
{
    mapPort(1, "/nonexistent/tilvano-COM1");
    mapPort(2, "/nonexistent/tilvano-COM2");
}

void tst_Exclusive::heldLineRefusesOthers()
{
    const Module1 &port = realPort();
    FakeSerialLine line;
    QVERIFY(line.isValid());
    mapPort(2, line.path());
    const auto other = [&] { return openAsOtherProgram(line.path()); };

    QCOMPARE(runInChild(other, Privileges::Dropped).result, QByteArray("open"));
    QVERIFY(port.OPENCOM(ComPort::com2Settings) != 0);
    QCOMPARE(runInChild(other, Privileges::Dropped).result, QByteArray("busy"));
    // Opening it again over itself keeps it held.
    QVERIFY(port.OPENCOM(ComPort::com2Settings) != 0);
    QCOMPARE(runInChild(other, Privileges::Dropped).result, QByteArray("busy"));
    port.CLOSECOM();
    QCOMPARE(runInChild(other, Privileges::Dropped).result, QByteArray("open"));
}

void tst_Exclusive::lineHeldByAnother_data()
{
    QTest::addColumn<bool>("held");

    QTest::newRow("free") << false;
    QTest::newRow("held by another program") << true;
}

void tst_Exclusive::lineHeldByAnother()
{
    QFETCH(bool, held);

    const Module1 &port = realPort();
    FakeSerialLine line;
    QVERIFY(line.isValid());
    mapPort(2, line.path());
    const int other = open(line.path().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    QVERIFY(other >= 0);
    if (held)
        QVERIFY(ioctl(other, TIOCEXCL) == 0);

    const ChildResult child = runInChild(
            [&] {
                // A doubtful gate is run again; each counts the line's rises anew.
                GateWatch watch(port, [&line] { line.resetRises(); });
                MeterHarness meter(watch.module());
                meter.selection.pickCom2();
                const QString reading = meter.measure();
                return QByteArray(meter.form.exit ? "exit on" : "exit off") + '|'
                        + meter.failures().join(';').toUtf8() + '|' + reading.toUtf8() + '|'
                        + meter.readoutOf(line.rises(), watch.gates()).toUtf8() + '|'
                        + QByteArray::number(line.rises());
            },
            Privileges::Dropped);
    close(other);

    QVERIFY(child.inTime);
    QCOMPARE(child.exitStatus, 0);
    QCOMPARE(child.output, QByteArray());
    const QList<QByteArray> fields = child.result.split('|');
    QCOMPARE(fields.size(), 5);
    if (held) {
        QCOMPARE(fields[0], QByteArray("exit off"));
        QCOMPARE(fields[1], QByteArray(Texts::Window::com2Unreachable));
        // The meter goes on: the gate runs and reads no port.
        QCOMPARE(fields[2], QByteArray::fromStdString(Texts::Window::reading(0)));
    } else {
        QCOMPARE(fields[0], QByteArray("exit on"));
        QCOMPARE(fields[1], QByteArray());
        QCOMPARE(fields[2], fields[3]);
        QVERIFY(fields[4].toInt() > 0);
    }
}

QTEST_GUILESS_MAIN(tst_Exclusive)
#include "tst_exclusive.moc"

// SPDX-License-Identifier: MIT
// Serial lines told from other character devices by their device numbers
// through sysfs, as this machine's kernel lists them. Nothing here opens a
// device: only the links under /sys/dev/char are read.
#include "device_class.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

bool listed(unsigned major, unsigned minor)
{
    return QFileInfo::exists(QStringLiteral("/sys/dev/char/%1:%2").arg(major).arg(minor));
}

// The device number of a terminal the kernel drives as a serial line, read
// from its sysfs entry; 0 when this machine has none.
dev_t someSerialLine()
{
    const QDir ttys(QStringLiteral("/sys/class/tty"));
    for (const QString &name : ttys.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (!QFileInfo::exists(ttys.filePath(name + QStringLiteral("/device/driver"))))
            continue;
        QFile numbers(ttys.filePath(name + QStringLiteral("/dev")));
        if (!numbers.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> parts = numbers.readAll().trimmed().split(':');
        if (parts.size() == 2)
            return makedev(parts[0].toUInt(), parts[1].toUInt());
    }
    return 0;
}

} // namespace

class tst_DeviceClass : public QObject
{
    Q_OBJECT

private slots:
    void refusesOtherDevices_data();
    void refusesOtherDevices();
    void takesSerialLine();
};

void tst_DeviceClass::refusesOtherDevices_data()
{
    QTest::addColumn<uint>("major");
    QTest::addColumn<uint>("minor");
    QTest::addColumn<bool>("inSysfs");
    QTest::addColumn<QByteArray>("kind");

    QTest::newRow("/dev/null") << 1u << 3u << true
                               << QByteArray("a character device of another kind (mem 1:3)");
    QTest::newRow("/dev/zero") << 1u << 5u << true
                               << QByteArray("a character device of another kind (mem 1:5)");
    QTest::newRow("virtual console") << 4u << 1u << true << QByteArray("a virtual console");
    QTest::newRow("/dev/tty") << 5u << 0u << true
                              << QByteArray("the controlling terminal /dev/tty");
    QTest::newRow("/dev/console") << 5u << 1u << true << QByteArray("the system console");
    QTest::newRow("/dev/ptmx") << 5u << 2u << true
                               << QByteArray("the pseudo-terminal multiplexer");
    QTest::newRow("pseudo-terminal") << 136u << 0u << false << QByteArray("a pseudo-terminal");
    QTest::newRow("watchdog without a driver")
        << 10u << 130u << false
        << QByteArray("a character device the kernel does not list (10:130)");
}

void tst_DeviceClass::refusesOtherDevices()
{
    QFETCH(uint, major);
    QFETCH(uint, minor);
    QFETCH(bool, inSysfs);
    QFETCH(QByteArray, kind);
    if (listed(major, minor) != inSysfs)
        QSKIP("this machine's kernel lists its devices otherwise");
    char found[128] = "unchanged";
    QVERIFY(!port_is_serial_device(makedev(major, minor), found, sizeof found));
    QCOMPARE(QByteArray(found), kind);
}

void tst_DeviceClass::takesSerialLine()
{
    const dev_t line = someSerialLine();
    if (line == 0)
        QSKIP("this machine has no serial line");
    char found[128] = "unchanged";
    QVERIFY2(port_is_serial_device(line, found, sizeof found), found);
}

QTEST_GUILESS_MAIN(tst_DeviceClass)
#include "tst_deviceclass.moc"

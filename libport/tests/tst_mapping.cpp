// SPDX-License-Identifier: MIT
// Which source stands behind COMn: the lines of the ports file, and the order
// environment, ports file, default, with a temporary config folder. Nothing
// here opens a port.
#include "mapping.h"
#include "mapping_text.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

class tst_Mapping : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void findsLine_data();
    void findsLine();
    void resolves_data();
    void resolves();
    void skipsUnusableFiles_data();
    void skipsUnusableFiles();
    void refusesSourceTooLong();

private:
    QString writeFile(const QString &folder, const QByteArray &text);
    QByteArray resolve(unsigned port);

    QTemporaryDir m_root;
};

void tst_Mapping::init()
{
    QVERIFY(m_root.isValid());
    qunsetenv("PORT_COM1");
    qunsetenv("PORT_COM2");
    qputenv("HOME", QFile::encodeName(m_root.filePath(QStringLiteral("home"))));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_root.filePath(QStringLiteral("config"))));
    QDir(m_root.path()).removeRecursively();
    QVERIFY(QDir().mkpath(m_root.path()));
}

QString tst_Mapping::writeFile(const QString &folder, const QByteArray &text)
{
    const QString dir = m_root.filePath(folder + QStringLiteral("/tilvano"));
    QDir().mkpath(dir);
    QFile file(dir + QStringLiteral("/ports.conf"));
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        qFatal("cannot write %s", qPrintable(file.fileName()));
    return file.fileName();
}

QByteArray tst_Mapping::resolve(unsigned port)
{
    char source[PORT_SOURCE_SIZE];
    if (!port_mapping_resolve(port, source, sizeof source))
        return QByteArray("(too long)");
    return QByteArray(source);
}

void tst_Mapping::findsLine_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<uint>("port");
    QTest::addColumn<QByteArray>("value"); // empty: not found

    const QByteArray two = "COM1=/dev/ttyUSB0\nCOM2=sim:555,40\n";
    QTest::newRow("first line") << two << 1u << QByteArray("/dev/ttyUSB0");
    QTest::newRow("second line") << two << 2u << QByteArray("sim:555,40");
    QTest::newRow("absent port") << two << 3u << QByteArray();
    QTest::newRow("COM12 is not COM1") << QByteArray("COM12=/dev/a\n") << 1u << QByteArray();
    QTest::newRow("COM1 is not COM12") << QByteArray("COM1=/dev/a\n") << 12u << QByteArray();
    QTest::newRow("no final newline") << QByteArray("COM1=/dev/a") << 1u << QByteArray("/dev/a");
    QTest::newRow("CRLF") << QByteArray("COM1=/dev/a\r\n") << 1u << QByteArray("/dev/a");
    QTest::newRow("blanks around")
        << QByteArray("  \tCOM1=/dev/a \t\n") << 1u << QByteArray("/dev/a");
    QTest::newRow("lower case") << QByteArray("com1=/dev/a\n") << 1u << QByteArray("/dev/a");
    QTest::newRow("first of two wins")
        << QByteArray("COM1=/dev/a\nCOM1=/dev/b\n") << 1u << QByteArray("/dev/a");
    QTest::newRow("malformed lines passed over")
        << QByteArray("# ports\n\nCOM1\n=x\nCOM=x\nCOMx=y\nCOM01=/dev/z\nCOM1=\nCOM1 =/dev/q\n"
                      "COM1=/dev/a\n")
        << 1u << QByteArray("/dev/a");
    QTest::newRow("value holds equals")
        << QByteArray("COM1=/dev/a=b\n") << 1u << QByteArray("/dev/a=b");
    QTest::newRow("zero byte in value skipped")
        << QByteArray("COM1=/dev/\0x\nCOM1=/dev/b\n", 24) << 1u << QByteArray("/dev/b");
    QTest::newRow("value too long skipped")
        << "COM1=/" + QByteArray(PORT_SOURCE_SIZE, 'x') + "\nCOM1=/dev/b\n" << 1u
        << QByteArray("/dev/b");
    QTest::newRow("empty text") << QByteArray() << 1u << QByteArray();
}

void tst_Mapping::findsLine()
{
    QFETCH(QByteArray, text);
    QFETCH(uint, port);
    QFETCH(QByteArray, value);
    char out[PORT_SOURCE_SIZE] = "unchanged";
    const bool found = port_mapping_find(text.constData(), size_t(text.size()), port, out, sizeof out);
    QCOMPARE(found, !value.isEmpty());
    if (found)
        QCOMPARE(QByteArray(out), value);
}

void tst_Mapping::resolves_data()
{
    QTest::addColumn<QByteArray>("environment"); // PORT_COM2; null: unset
    QTest::addColumn<QByteArray>("xdgConfigHome"); // null: unset; relative names are under the root
    QTest::addColumn<QString>("fileFolder"); // where ports.conf is written, empty: none
    QTest::addColumn<QByteArray>("expected");

    const QByteArray config = "config";
    QTest::newRow("default") << QByteArray() << config << QString() << QByteArray("/dev/ttyS1");
    QTest::newRow("file") << QByteArray() << config << QStringLiteral("config")
                          << QByteArray("sim:38000");
    QTest::newRow("environment over file") << QByteArray("/dev/ttyUSB3") << config
                                           << QStringLiteral("config") << QByteArray("/dev/ttyUSB3");
    QTest::newRow("environment over default")
        << QByteArray("sim:1000,10") << config << QString() << QByteArray("sim:1000,10");
    QTest::newRow("empty environment is unset")
        << QByteArray("") << config << QStringLiteral("config") << QByteArray("sim:38000");
    QTest::newRow("XDG unset: HOME/.config") << QByteArray() << QByteArray()
                                             << QStringLiteral("home/.config")
                                             << QByteArray("sim:38000");
    QTest::newRow("XDG empty: HOME/.config") << QByteArray() << QByteArray("")
                                             << QStringLiteral("home/.config")
                                             << QByteArray("sim:38000");
    QTest::newRow("XDG relative: HOME/.config")
        << QByteArray() << QByteArray("relative") << QStringLiteral("home/.config")
        << QByteArray("sim:38000");
    QTest::newRow("XDG set: HOME/.config not read")
        << QByteArray() << config << QStringLiteral("home/.config") << QByteArray("/dev/ttyS1");
}

void tst_Mapping::resolves()
{
    QFETCH(QByteArray, environment);
    QFETCH(QByteArray, xdgConfigHome);
    QFETCH(QString, fileFolder);
    QFETCH(QByteArray, expected);

    if (!environment.isNull())
        qputenv("PORT_COM2", environment);
    if (xdgConfigHome.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else if (xdgConfigHome == "config")
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_root.filePath(QStringLiteral("config"))));
    else
        qputenv("XDG_CONFIG_HOME", xdgConfigHome);
    if (!fileFolder.isEmpty())
        writeFile(fileFolder, "COM1=/dev/ttyUSB0\nCOM2=sim:38000\n");

    QCOMPARE(resolve(2), expected);
}

void tst_Mapping::skipsUnusableFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing folder") << QStringLiteral("missing");
    QTest::newRow("folder in its place") << QStringLiteral("folder");
    QTest::newRow("FIFO in its place") << QStringLiteral("fifo");
    QTest::newRow("unreadable") << QStringLiteral("unreadable");
}

// The default stands when the ports file cannot be read; a FIFO in its place
// does not block the lookup.
void tst_Mapping::skipsUnusableFiles()
{
    QFETCH(QString, kind);
    const QString dir = m_root.filePath(QStringLiteral("config/tilvano"));
    const QByteArray path = QFile::encodeName(dir + QStringLiteral("/ports.conf"));
    if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkpath(QFile::decodeName(path)));
    if (kind == QLatin1String("fifo")) {
        QVERIFY(QDir().mkpath(dir));
        QCOMPARE(mkfifo(path.constData(), 0600), 0);
    }
    if (kind == QLatin1String("unreadable")) {
        writeFile(QStringLiteral("config"), "COM1=sim:1\n");
        QCOMPARE(chmod(path.constData(), 0), 0);
        if (QFile(QFile::decodeName(path)).open(QIODevice::ReadOnly))
            QSKIP("root reads files without read permission");
    }
    QCOMPARE(resolve(1), QByteArray("/dev/ttyS0"));
}

void tst_Mapping::refusesSourceTooLong()
{
    qputenv("PORT_COM1", "/" + QByteArray(PORT_SOURCE_SIZE, 'x'));
    char source[PORT_SOURCE_SIZE];
    QVERIFY(!port_mapping_resolve(1, source, sizeof source));
    char small[sizeof "/dev/ttyS0"];
    qunsetenv("PORT_COM1");
    QVERIFY(!port_mapping_resolve(11, small, sizeof small));
    QVERIFY(port_mapping_resolve(1, small, sizeof small));
    QCOMPARE(QByteArray(small), QByteArray("/dev/ttyS0"));
}

QTEST_MAIN(tst_Mapping)
#include "tst_mapping.moc"

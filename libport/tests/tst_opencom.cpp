// SPDX-License-Identifier: MIT
// The exported operations through dlopen of libport.so: what OPENCOM refuses,
// the one current port and the stopwatch. The meter's gates over the sim are
// tested in tests/simgate.
#include "environmentvariable.h"
#include "fd.h"
#include "libportops.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

constexpr char com1[] = "COM1,1200,N,8,1";
constexpr char com2[] = "COM2,1200,N,8,1";

// Bytes waiting on a non-blocking descriptor: 0 when nothing was written.
ssize_t pending(int fd)
{
    char buffer[64];
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    return got < 0 && (errno == EAGAIN || errno == EIO) ? 0 : got;
}

} // namespace

class tst_OpenCom : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void refusesNonSerial_data();
    void refusesNonSerial();
    void refusesMalformedSettings_data();
    void refusesMalformedSettings();
    void failedOpenLeavesNoPort();
    void reopensAndSwitches();
    void closeWithoutPort();
    void stopwatchCountsUp();

private:
    const LoadedLibport m_library{TILVANO_LIBPORT_PATH};
    const LibportOps &m_port = m_library.ops();
    QTemporaryDir m_dir;
};

void tst_OpenCom::initTestCase()
{
    QVERIFY2(m_library.isLoaded(), m_library.error().c_str());
    QVERIFY(m_dir.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.filePath(QStringLiteral("config"))));
}

void tst_OpenCom::init()
{
    qputenv("PORT_COM1", QFile::encodeName(m_dir.filePath(QStringLiteral("missing1"))));
    qputenv("PORT_COM2", QFile::encodeName(m_dir.filePath(QStringLiteral("missing2"))));
}

void tst_OpenCom::cleanup()
{
    m_port.CLOSECOM();
}

void tst_OpenCom::refusesNonSerial_data()
{
    QTest::addColumn<QString>("kind");
    for (const char *kind : { "regular file", "/dev/null", "pseudo-terminal", "folder", "FIFO",
                              "missing path" })
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

// OPENCOM returns 0 at once; neither it nor the line operations after it
// write anything to the source.
void tst_OpenCom::refusesNonSerial()
{
    QFETCH(QString, kind);
    QByteArray path;
    Fd watch; // a descriptor that would receive what is written, where there is one
    if (kind == QLatin1String("regular file")) {
        path = QFile::encodeName(m_dir.filePath(QStringLiteral("file")));
        QFile file(QFile::decodeName(path));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("keep");
    } else if (kind == QLatin1String("/dev/null")) {
        path = "/dev/null";
    } else if (kind == QLatin1String("pseudo-terminal")) {
        watch.fd = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        QVERIFY(watch.fd >= 0);
        QCOMPARE(grantpt(watch.fd), 0);
        QCOMPARE(unlockpt(watch.fd), 0);
        path = ptsname(watch.fd);
    } else if (kind == QLatin1String("folder")) {
        path = QFile::encodeName(m_dir.path());
    } else if (kind == QLatin1String("FIFO")) {
        path = QFile::encodeName(m_dir.filePath(QStringLiteral("fifo")));
        QCOMPARE(mkfifo(path.constData(), 0600), 0);
        watch.fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        QVERIFY(watch.fd >= 0);
    } else {
        path = QFile::encodeName(m_dir.filePath(QStringLiteral("nothing/here")));
    }
    qputenv("PORT_COM1", path);

    QElapsedTimer timer;
    timer.start();
    QCOMPARE(m_port.OPENCOM(com1), 0);
    // Generous: only a call that blocks on its source takes this long.
    QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
    m_port.TXD(1);
    m_port.RTS(1);
    m_port.DTR(1);
    QCOMPARE(m_port.DSR(), 0);

    if (watch.fd >= 0)
        QCOMPARE(pending(watch.fd), 0);
    if (kind == QLatin1String("regular file")) {
        QFile file(QFile::decodeName(path));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("keep"));
    }
    if (kind == QLatin1String("FIFO")) {
        struct stat info;
        QCOMPARE(::stat(path.constData(), &info), 0);
        QVERIFY(S_ISFIFO(info.st_mode));
    }
}

void tst_OpenCom::refusesMalformedSettings_data()
{
    QTest::addColumn<QByteArray>("settings"); // null: a null pointer
    QTest::newRow("null") << QByteArray();
    QTest::newRow("empty") << QByteArray("");
    QTest::newRow("unsupported baud") << QByteArray("COM1,1234,N,8,1");
    QTest::newRow("bad parity") << QByteArray("COM1,1200,X,8,1");
    QTest::newRow("COM0") << QByteArray("COM0,1200,N,8,1");
    QTest::newRow("overlong") << QByteArray("COM1,1200,N,8,1") + QByteArray(4096, '1');
}

// With a source that would open, a bad settings text still returns 0: the text
// is refused before any source is touched.
void tst_OpenCom::refusesMalformedSettings()
{
    QFETCH(QByteArray, settings);
    qputenv("PORT_COM1", "sim:0.5,99");
    {
        const EnvironmentVariable com0("PORT_COM0", "sim:0.5,99");
        QCOMPARE(m_port.OPENCOM(settings.isNull() ? nullptr : settings.constData()), 0);
        QCOMPARE(m_port.DSR(), 0);
    }
    QCOMPARE(m_port.OPENCOM(com1), 1);
}

// sim:0.5,99 is on for its first 1.98 s, so DSR reads 1 while it is current.
void tst_OpenCom::failedOpenLeavesNoPort()
{
    qputenv("PORT_COM1", "sim:0.5,99");
    QCOMPARE(m_port.OPENCOM(com1), 1);
    QCOMPARE(m_port.DSR(), 1);
    QCOMPARE(m_port.OPENCOM(com2), 0);
    QCOMPARE(m_port.DSR(), 0);
    m_port.TXD(1);
    m_port.RTS(1);
    m_port.DTR(1);
    QCOMPARE(m_port.DSR(), 0);
    QCOMPARE(m_port.OPENCOM(com1), 1);
    QCOMPARE(m_port.DSR(), 1);
    QCOMPARE(m_port.OPENCOM("COM1,1200,N,9,1"), 0);
    QCOMPARE(m_port.DSR(), 0);
}

// Opening twice in a row, as the meter's start-up does, and switching: the
// port last opened is the one DSR reads. sim:0.5,0.01 is off after 0.2 ms.
void tst_OpenCom::reopensAndSwitches()
{
    qputenv("PORT_COM1", "sim:0.5,99");
    qputenv("PORT_COM2", "sim:0.5,0.01");
    QCOMPARE(m_port.OPENCOM(com1), 1);
    QCOMPARE(m_port.OPENCOM(com1), 1);
    QCOMPARE(m_port.DSR(), 1);
    QCOMPARE(m_port.OPENCOM(com2), 1);
    std::this_thread::sleep_for(5ms);
    QCOMPARE(m_port.DSR(), 0);
    QCOMPARE(m_port.OPENCOM(com1), 1);
    QCOMPARE(m_port.DSR(), 1);
    m_port.CLOSECOM();
    QCOMPARE(m_port.DSR(), 0);
}

void tst_OpenCom::closeWithoutPort()
{
    m_port.CLOSECOM();
    m_port.CLOSECOM();
    m_port.TXD(0);
    m_port.RTS(0);
    m_port.DTR(0);
    QCOMPARE(m_port.DSR(), 0);
}

void tst_OpenCom::stopwatchCountsUp()
{
    m_port.TIMEINIT();
    const std::int32_t first = m_port.TIMEREAD();
    QVERIFY(first >= 0);
    std::this_thread::sleep_for(50ms);
    const std::int32_t later = m_port.TIMEREAD();
    QVERIFY2(later >= 50, qPrintable(QString::number(later)));
    QVERIFY(later >= first);
    m_port.TIMEINIT();
    QVERIFY(m_port.TIMEREAD() < later);
}

QTEST_GUILESS_MAIN(tst_OpenCom)
#include "tst_opencom.moc"

// SPDX-License-Identifier: MIT
// Ports mapped to things that are not serial lines: OPENCOM returns 0 at once,
// and neither it nor the line operations that follow write anything there.
#include "childprocess.h"
#include "comport.h"
#include "realport.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <termios.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

// Maps COM2 to one unsuitable thing per test row and checks that the port refuses it and leaves it
// untouched. refused() builds a MappedTarget in a temporary folder, takes a snapshot with
// observe(), runs the port calls in a child process and compares a second snapshot with the first.
// The parent keeps the far ends open meanwhile, so bytes or connections sent by the child can be
// seen. Reading them uses them up, so each snapshot holds only what arrived since the one before.
enum class Target {
    Directory,
    RegularFile,
    DevNull,
    PseudoTerminal,
    Fifo,
    SymlinkLoop,
    Socket,
    OverlongPath,
    OverlongName,
};

// A child whose OPENCOM takes this long is taken to block.
constexpr auto blocking = 10s;

// One thing a port is mapped to, with what can be seen of it from outside:
// its content, its settings and whatever a reader at its other end receives.
class MappedTarget
{
public:
    MappedTarget(Target target, const QString &folder);
    ~MappedTarget();
    MappedTarget(const MappedTarget &) = delete;
    MappedTarget &operator=(const MappedTarget &) = delete;

    QByteArray path() const { return m_path; }
    // The constructor clears the path when a step of the setup fails, so an empty path means there
    // is nothing to test with.
    bool isValid() const { return !m_path.isEmpty(); }
    QByteArray observe() const;

private:
    Target m_target;
    QByteArray m_path;
    // The pseudo-terminal's master, the FIFO's reader or the listening socket.
    int m_otherEnd = -1;
    // The pseudo-terminal itself, to read its settings.
    int m_terminal = -1;
};

// Takes up to 256 waiting bytes. The descriptors passed in are non-blocking, so with nothing
// waiting read() returns 0 or -1 at once, and both give an empty array.
QByteArray pendingBytes(int fd)
{
    char buffer[256];
    const ssize_t got = read(fd, buffer, sizeof buffer);
    return got > 0 ? QByteArray(buffer, got) : QByteArray();
}

MappedTarget::MappedTarget(Target target, const QString &folder) : m_target(target)
{
    const QByteArray base = QFile::encodeName(folder) + '/';
    switch (target) {
    case Target::Directory:
        m_path = base + "folder";
        if (mkdir(m_path.constData(), 0755) != 0
            || !QFile(QFile::decodeName(m_path + "/inside")).open(QIODevice::WriteOnly))
            m_path.clear();
        break;
    case Target::RegularFile: {
        m_path = base + "file";
        QFile file(QFile::decodeName(m_path));
        if (!file.open(QIODevice::WriteOnly) || file.write("COM2 stands here\n") <= 0)
            m_path.clear();
        break;
    }
    case Target::DevNull:
        m_path = "/dev/null";
        break;
    case Target::PseudoTerminal:
        m_otherEnd = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (m_otherEnd >= 0 && grantpt(m_otherEnd) == 0 && unlockpt(m_otherEnd) == 0)
            m_path = ptsname(m_otherEnd);
        // Kept open beside the master so that observe() can read the settings with tcgetattr();
        // O_NOCTTY keeps it from becoming the test's controlling terminal.
        m_terminal = m_path.isEmpty() ? -1 : open(m_path.constData(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
        if (m_terminal < 0)
            m_path.clear();
        break;
    case Target::Fifo:
        m_path = base + "fifo";
        // Opened without blocking, the reader does not wait for a writer. With a reader present, a
        // writer's open succeeds too, so whatever it wrote would arrive here.
        m_otherEnd = mkfifo(m_path.constData(), 0666) == 0
                ? open(m_path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)
                : -1;
        if (m_otherEnd < 0)
            m_path.clear();
        break;
    case Target::SymlinkLoop:
        m_path = base + "loop-a";
        // Each link names the other, so following either one never ends at a file and an open
        // fails with ELOOP.
        if (symlink((base + "loop-b").constData(), m_path.constData()) != 0
            || symlink(m_path.constData(), (base + "loop-b").constData()) != 0)
            m_path.clear();
        break;
    case Target::Socket: {
        m_path = base + "socket";
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        qstrncpy(address.sun_path, m_path.constData(), sizeof address.sun_path);
        m_otherEnd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (m_otherEnd < 0
            || bind(m_otherEnd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0
            || listen(m_otherEnd, 1) != 0)
            m_path.clear();
        break;
    }
    case Target::OverlongPath:
        m_path = base;
        // Only the length matters, so none of these folders is made. With a PATH_MAX of 4096 and a
        // base of 20 bytes, the loop stops at 4098, and the name added below makes 4105.
        while (m_path.size() <= PATH_MAX)
            m_path += "d/";
        m_path += "ttyUSB0";
        break;
    case Target::OverlongName:
        // One byte more than a single file name may have: 256 where NAME_MAX is 255.
        m_path = base + QByteArray(NAME_MAX + 1, 'n');
        break;
    }
}

MappedTarget::~MappedTarget()
{
    if (m_terminal >= 0)
        close(m_terminal);
    if (m_otherEnd >= 0)
        close(m_otherEnd);
}

QByteArray MappedTarget::observe() const
{
    switch (m_target) {
    case Target::Directory:
        return QDir(QFile::decodeName(m_path))
                .entryList(QDir::AllEntries | QDir::System | QDir::Hidden)
                .join('/')
                .toUtf8();
    case Target::RegularFile: {
        QFile file(QFile::decodeName(m_path));
        const QByteArray content =
                file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("unreadable");
        // The modification time also shows a write that left the same content behind.
        return content + '|' + QFileInfo(file).lastModified().toString(Qt::ISODateWithMs).toUtf8();
    }
    case Target::PseudoTerminal: {
        termios settings{};
        tcgetattr(m_terminal, &settings);
        // The settings are compared as raw bytes, so a change to any field shows; starting from a
        // zeroed struct keeps the bytes comparable.
        return QByteArray(reinterpret_cast<const char *>(&settings), sizeof settings) + '|'
                + pendingBytes(m_otherEnd);
    }
    case Target::Fifo:
        return pendingBytes(m_otherEnd);
    case Target::Socket: {
        // The listening socket is non-blocking, so this returns at once with an error when nobody
        // has connected.
        const int connection = accept4(m_otherEnd, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            return {};
        close(connection);
        return "connected";
    }
    // These have no state to compare, so both snapshots are empty and the child's result alone
    // decides the row.
    case Target::DevNull:
    case Target::SymlinkLoop:
    case Target::OverlongPath:
    case Target::OverlongName:
        break;
    }
    return {};
}

} // namespace

Q_DECLARE_METATYPE(Target)

class tst_NotAPort : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void refused_data();
    void refused();
};

void tst_NotAPort::init()
{
    mapPort(1, "/nonexistent/tilvano-COM1");
    mapPort(2, "/nonexistent/tilvano-COM2");
}

void tst_NotAPort::refused_data()
{
    QTest::addColumn<Target>("target");

    QTest::newRow("directory") << Target::Directory;
    QTest::newRow("regular file") << Target::RegularFile;
    QTest::newRow("/dev/null") << Target::DevNull;
    QTest::newRow("pseudo-terminal") << Target::PseudoTerminal;
    QTest::newRow("FIFO") << Target::Fifo;
    QTest::newRow("symlink loop") << Target::SymlinkLoop;
    QTest::newRow("socket") << Target::Socket;
    QTest::newRow("path longer than PATH_MAX") << Target::OverlongPath;
    QTest::newRow("name longer than NAME_MAX") << Target::OverlongName;
}

void tst_NotAPort::refused()
{
    QFETCH(Target, target);

    const Module1 &port = realPort();
    // Declared before the target, so the target closes its descriptors before the folder is
    // removed.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const MappedTarget mapped(target, folder.path());
    QVERIFY(mapped.isValid());
    const QByteArray before = mapped.observe();

    // In a child, so that an OPENCOM that blocks is seen and ended.
    const ChildResult child = runInChild(
            [&] {
                mapPort(2, mapped.path());
                const std::int16_t opened = port.OPENCOM(ComPort::com2Settings);
                // The line operations run even though the open was refused, since they must not
                // reach the target either.
                port.TXD(ComPort::lineOn);
                port.RTS(ComPort::lineOn);
                port.DTR(ComPort::lineOn);
                const std::int16_t dsr = port.DSR();
                port.CLOSECOM();
                return QByteArray::number(opened) + '|' + QByteArray::number(dsr);
            },
            Privileges::Kept, blocking);

    QVERIFY2(child.inTime, "OPENCOM blocked");
    QCOMPARE(child.exitStatus, 0);
    QCOMPARE(child.output, QByteArray());
    // The open was refused, and DSR reads as off with no port open.
    QCOMPARE(child.result, QByteArray("0|0"));
    QCOMPARE(mapped.observe(), before);
}

QTEST_GUILESS_MAIN(tst_NotAPort)
#include "tst_notaport.moc"

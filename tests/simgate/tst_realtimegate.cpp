// SPDX-License-Identifier: MIT
// The meter's gate at REALTIME(-1) over sim:1000 of the built libport.so
// reads 1000 within 1 where it is sure of its reading, as root and as an
// unprivileged user whose priority REALTIME may raise only as far as its
// limits let it.
#include "suregates.h"
#include "librarytexts.h"
#include "portlibrary.h"
#include "threadpriority.h"

#include <QTest>

#include <algorithm>
#include <type_traits>
#include <grp.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr uid_t nobody = 65534;
constexpr char com2[] = "COM2,1200,N,8,1";
constexpr int attempts = 5;

// What a child that dropped to an unprivileged user saw.
struct ChildReport
{
    bool limited = false;
    bool dropped = false;
    bool opened = false;
    ThreadPriority before;
    ThreadPriority during;
    ThreadPriority after;
    int gates = 0;
    GateResult results[attempts];
};
// It crosses from the child as its bytes.
static_assert(std::is_trivially_copyable_v<ChildReport>);

} // namespace

class tst_RealtimeGate : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void gateReads1000();
    void gateReads1000Unprivileged_data();
    void gateReads1000Unprivileged();

private:
    const PortLibrary m_library{std::vector<std::string>{TILVANO_LIBPORT_PATH}};
    const Module1 &m_port = m_library.module();
};

void tst_RealtimeGate::initTestCase()
{
    QVERIFY2(m_library.isLoaded(), Texts::Library::failureLine(m_library.failure()).c_str());
    qputenv("PORT_COM1", "/nonexistent/tilvano-com1");
    qputenv("PORT_COM2", "sim:1000");
}

void tst_RealtimeGate::cleanup()
{
    m_port.REALTIME(0);
    m_port.CLOSECOM();
}

void tst_RealtimeGate::gateReads1000()
{
    QCOMPARE(m_port.OPENCOM(com2), 1);
    const QString wrong = wrongReadings(gatesUntilSure(m_port, attempts), 1000);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

void tst_RealtimeGate::gateReads1000Unprivileged_data()
{
    QTest::addColumn<int>("niceLimit"); // RLIMIT_NICE: nice may go down to 20 - limit
    QTest::newRow("no right to raise") << 0;
    QTest::newRow("down to nice -10") << 30;
}

// A forked child drops to nobody with no real-time rights and the given nice
// limit; REALTIME(-1) then lowers nice as far as the limit lets it, silently,
// REALTIME(0) puts it back, and the gate reads true where it is sure.
void tst_RealtimeGate::gateReads1000Unprivileged()
{
    QFETCH(int, niceLimit);
    if (geteuid() != 0)
        QSKIP("needs root to drop to another user");
    int channel[2];
    QCOMPARE(pipe(channel), 0);
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        ::close(channel[0]);
        ChildReport report;
        const rlimit none{ 0, 0 };
        const rlimit nice{ rlim_t(niceLimit), rlim_t(niceLimit) };
        report.limited = setrlimit(RLIMIT_RTPRIO, &none) == 0 && setrlimit(RLIMIT_NICE, &nice) == 0;
        report.dropped = setgroups(0, nullptr) == 0 && setgid(nobody) == 0 && setuid(nobody) == 0
            && getuid() == nobody && setuid(0) != 0;
        report.before = ThreadPriority::current();
        m_port.REALTIME(-1);
        report.during = ThreadPriority::current();
        m_port.REALTIME(0);
        report.after = ThreadPriority::current();
        report.opened = m_port.OPENCOM(com2) == 1;
        if (report.opened) {
            const QList<GateResult> gates = gatesUntilSure(m_port, attempts);
            report.gates = int(gates.size());
            std::copy(gates.begin(), gates.end(), report.results);
        }
        const bool sent = ::write(channel[1], &report, sizeof report) == ssize_t(sizeof report);
        _exit(sent ? 0 : 1);
    }
    ::close(channel[1]);
    ChildReport report;
    const ssize_t got = ::read(channel[0], &report, sizeof report);
    ::close(channel[0]);
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    QCOMPARE(got, ssize_t(sizeof report));

    if (!report.limited)
        QSKIP("this root may not raise RLIMIT_NICE (no CAP_SYS_RESOURCE)");
    QVERIFY(report.dropped);
    ThreadPriority raised = report.before;
    raised.nice = std::min(report.before.nice, 20 - niceLimit);
    QCOMPARE(report.during, raised);
    QCOMPARE(report.after, report.before);
    QVERIFY(report.opened);
    const QString wrong =
            wrongReadings(QList<GateResult>(report.results, report.results + report.gates), 1000);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

QTEST_GUILESS_MAIN(tst_RealtimeGate)
#include "tst_realtimegate.moc"

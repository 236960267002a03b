// SPDX-License-Identifier: MIT
// SIGTERM, SIGINT and SIGHUP close the window through its unload, so the port
// is closed once: in this process over a recording port, and in the real
// program over a stand-in libport.so that logs its calls, idle, with a
// measurement pending and during the gate. One started ignored stays ignored.
#include "mainform.h"
#include "programcopy.h"
#include "recordingport.h"
#include "signalcloser.h"
#include "virtualdisplay.h"

#include <QtTest>
#include <QtWidgets>

#include <csignal>

class TestSignals : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void closesTheWindow_data();
    void closesTheWindow();
    void signalAfterTheWindowIsGone();
    void ignoredAtStartStaysIgnored_data();
    void ignoredAtStartStaysIgnored();
    void realProgram_data();
    void realProgram();
};

namespace {

const int caught[] = {SIGTERM, SIGINT, SIGHUP};

// Sets a signal's disposition for the life of the object, then puts back the
// one it found.
class Disposition
{
public:
    Disposition(int signal, void (*handler)(int)) : m_signal(signal)
    {
        struct sigaction action = {};
        action.sa_handler = handler;
        sigemptyset(&action.sa_mask);
        sigaction(m_signal, &action, &m_before);
    }
    ~Disposition() { sigaction(m_signal, &m_before, nullptr); }
    Disposition(const Disposition &) = delete;
    Disposition &operator=(const Disposition &) = delete;

private:
    int m_signal;
    struct sigaction m_before = {};
};

} // namespace

// The signals are caught whatever the test runner left them at (nohup leaves
// SIGHUP ignored, a background job SIGINT), and the programs it starts inherit
// that.
void TestSignals::initTestCase()
{
    for (int signal : caught)
        std::signal(signal, SIG_DFL);
}

void TestSignals::cleanup()
{
    QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
}

void TestSignals::closesTheWindow_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<QString>("when");

    const std::pair<int, const char *> signals_[] = {
            {SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}};
    for (const auto &[number, name] : signals_) {
        for (const char *when : {"start-up", "idle", "idle, twice", "pending", "gate"})
            QTest::addRow("%s %s", name, when) << number << QString::fromLatin1(when);
    }
}

void TestSignals::closesTheWindow()
{
    QFETCH(int, signal);
    QFETCH(QString, when);

    RecordingPort port;
    if (when == QStringLiteral("gate")) {
        port.dsr = [signal](int n) {
            if (n == 10)
                std::raise(signal);
            return std::int16_t(0);
        };
        port.clock = [](int n) { return n < 100 ? 0 : 1000; };
    }
    SignalCloser closer;
    auto *form = new MainForm(port.module());
    form->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<MainForm> alive(form);
    if (when == QStringLiteral("start-up"))
        std::raise(signal);
    form->load();
    form->show();
    closer.watch(form);

    if (when.startsWith(QStringLiteral("idle"))) {
        std::raise(signal);
        if (when.endsWith(QStringLiteral("twice")))
            std::raise(signal);
    } else if (when == QStringLiteral("pending") || when == QStringLiteral("gate")) {
        QTest::mouseClick(form->findChild<QPushButton *>(QStringLiteral("Command1")),
                          Qt::LeftButton);
        if (when == QStringLiteral("pending"))
            std::raise(signal);
    }
    QTRY_VERIFY_WITH_TIMEOUT(alive.isNull(), 10000);

    QCOMPARE(port.count(QStringLiteral("CLOSECOM")), 1);
    QCOMPARE(port.log.last(), QStringLiteral("CLOSECOM"));
    // A signal during the gate waits for it to end.
    QCOMPARE(port.count(QStringLiteral("REALTIME 0")), when == QStringLiteral("gate") ? 1 : 0);
}

// The watched window may go before the closer; a signal then closes nothing.
void TestSignals::signalAfterTheWindowIsGone()
{
    SignalCloser closer;
    auto *window = new QWidget;
    window->show();
    closer.watch(window);
    delete window;

    std::raise(SIGTERM);
    // Long enough for the event loop to read the pipe.
    QTest::qWait(200);
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

void TestSignals::ignoredAtStartStaysIgnored_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGINT") << SIGINT;
    QTest::newRow("SIGHUP") << SIGHUP;
}

// A signal the program was started with ignored, as nohup starts it with
// SIGHUP, stays ignored and closes nothing; the closer leaves it ignored.
void TestSignals::ignoredAtStartStaysIgnored()
{
    QFETCH(int, signal);
    const Disposition ignored(signal, SIG_IGN);
    {
        SignalCloser closer;
        QWidget window;
        window.show();
        closer.watch(&window);

        std::raise(signal);
        // Long enough for the event loop to read the pipe.
        QTest::qWait(200);
        QVERIFY(window.isVisible());
    }
    struct sigaction after = {};
    QCOMPARE(sigaction(signal, nullptr, &after), 0);
    QVERIFY(after.sa_handler == SIG_IGN);
}

void TestSignals::realProgram_data()
{
    QTest::addColumn<int>("signal");
    QTest::addColumn<QString>("when");
    QTest::addColumn<QStringList>("calls");

    const QStringList startUp = {"OPENCOM COM2,1200,N,8,1", "TXD 1", "RTS 1", "DTR 1"};
    const QStringList closed = {"CLOSECOM"};
    const QStringList gate = {"REALTIME -1", "TIMEINIT", "REALTIME 0"};
    QTest::newRow("SIGTERM idle") << SIGTERM << "idle" << startUp + closed;
    QTest::newRow("SIGINT idle") << SIGINT << "idle" << startUp + closed;
    QTest::newRow("SIGHUP idle") << SIGHUP << "idle" << startUp + closed;
    QTest::newRow("SIGTERM pending") << SIGTERM << "pending" << startUp + closed;
    QTest::newRow("SIGTERM gate") << SIGTERM << "gate" << startUp + gate + closed;
    QTest::newRow("SIGHUP gate") << SIGHUP << "gate" << startUp + gate + closed;
}

void TestSignals::realProgram()
{
    QFETCH(int, signal);
    QFETCH(QString, when);
    QFETCH(QStringList, calls);

    // Pressing Start needs a display and a user; the idle rows do without.
    const VirtualDisplay display;
    if (when != QStringLiteral("idle") && !display.isRunning())
        QSKIP("needs Xvfb and xdotool");
    QProcessEnvironment environment = display.environment();
    if (!display.isRunning())
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    // The program loads libport.so from its own folder first.
    const ProgramCopy copy(QStringLiteral(TILVANO_PATH));
    QVERIFY(copy.isValid());
    QVERIFY(QFile::copy(QStringLiteral(FAKEPORT_PATH), copy.filePath(QStringLiteral("libport.so"))));
    const QString log = copy.filePath(QStringLiteral("calls.log"));
    environment.insert(QStringLiteral("FAKEPORT_LOG"), log);
    QProcess program;
    QVERIFY(copy.start(program, environment));

    const auto logged = [&log] {
        QFile file(log);
        return file.open(QIODevice::ReadOnly)
                ? QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                : QStringList();
    };
    // Start-up ends by putting the lines on.
    QTRY_VERIFY_WITH_TIMEOUT(logged().contains(QStringLiteral("DTR 1")), 20000);
    if (when != QStringLiteral("idle")) {
        const QString window = display.windowNamed(QStringLiteral("^Tilvano za 555 IR oscilator$"));
        QVERIFY(!window.isEmpty());
        // Command1's centre, in the client area of 123 pixels' height.
        QVERIFY(display.clickInClient(window, 123, 124, 20));
        if (when == QStringLiteral("gate"))
            QTRY_VERIFY_WITH_TIMEOUT(logged().contains(QStringLiteral("TIMEINIT")), 20000);
        else
            QTest::qWait(300);
    }
    QCOMPARE(::kill(pid_t(program.processId()), signal), 0);
    QVERIFY(program.waitForFinished(20000));

    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QCOMPARE(logged(), calls);
}

QTEST_MAIN(TestSignals)
#include "tst_signals.moc"

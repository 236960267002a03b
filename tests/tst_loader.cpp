// SPDX-License-Identifier: MIT
// Loading of libport.so: where it is looked for, its optional operations,
// the failures the user is told about, and the program's exit when it cannot
// be used.
#include "gate.h"
#include "messageboxanswerer.h"
#include "portlibrary.h"
#include "programcopy.h"
#include "program.h"
#include "virtualdisplay.h"

#include <QtTest>

class TestLoader : public QObject
{
    Q_OBJECT

private slots:
    void candidatesAreTheProgramsFolders();
    void loadsEveryOperation();
    void nineOperationsStillPoll();
    void optionalOperationsOfLibport();
    void failure_data();
    void failure();
    void programSaysWhyAndFails_data();
    void programSaysWhyAndFails();
    void realProgramOnX_data();
    void realProgramOnX();

private:
    static QString writeFile(const QString &path, const QByteArray &content);

    QTemporaryDir m_dir;
};

QString TestLoader::writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void TestLoader::candidatesAreTheProgramsFolders()
{
    const std::vector<std::string> candidates = PortLibrary::defaultCandidates();
    QCOMPARE(candidates.size(), std::size_t(2));
    QCOMPARE(QString::fromStdString(candidates[0]),
             QCoreApplication::applicationDirPath() + QStringLiteral("/libport.so"));
    QCOMPARE(QDir::cleanPath(QString::fromStdString(candidates[1])),
             QDir::cleanPath(QStringLiteral(PRIVATE_LIBDIR "/libport.so")));
}

void TestLoader::loadsEveryOperation()
{
    const QString log = m_dir.filePath(QStringLiteral("calls.log"));
    qputenv("FAKEPORT_LOG", log.toLocal8Bit());
    const PortLibrary library({"/nonexistent/libport.so", FAKEPORT_PATH});
    QVERIFY2(library.isLoaded(), library.error().c_str());
    const Module1 &port = library.module();

    QCOMPARE(port.OPENCOM("COM2,1200,N,8,1"), 1);
    port.TXD(1);
    port.RTS(0);
    port.DTR(1);
    port.REALTIME(-1);
    port.TIMEINIT();
    QCOMPARE(port.DSR(), 0);
    QVERIFY(port.TIMEREAD() >= 0);
    port.REALTIME(0);
    port.CLOSECOM();
    qunsetenv("FAKEPORT_LOG");

    QFile file(log);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
             (QStringList{"OPENCOM COM2,1200,N,8,1", "TXD 1", "RTS 0", "DTR 1", "REALTIME -1",
                          "TIMEINIT", "REALTIME 0", "CLOSECOM"}));
}

// The fake has only the nine: the optional slots stay null, and the gate
// samples on the stopwatch as it always did.
void TestLoader::nineOperationsStillPoll()
{
    const QString log = m_dir.filePath(QStringLiteral("nine.log"));
    qputenv("FAKEPORT_LOG", log.toLocal8Bit());
    const PortLibrary library({FAKEPORT_PATH});
    QVERIFY2(library.isLoaded(), library.error().c_str());
    const Module1 &port = library.module();
    QVERIFY(!port.PORTERROR && !port.PORTWARNINGS && !port.DSRCHANGES && !port.DSRCEILING);

    const GateResult result = runGate(port);
    qunsetenv("FAKEPORT_LOG");

    QCOMPARE(result.reading, qint64(0));
    QFile file(log);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts),
             (QStringList{"REALTIME -1", "TIMEINIT", "REALTIME 0"}));
}

// The built library offers the counting and the ceiling, and the loader
// takes them: a simulated COM2 counts and sets no ceiling.
void TestLoader::optionalOperationsOfLibport()
{
    qputenv("PORT_COM1", "/nonexistent/tilvano-test/COM1");
    qputenv("PORT_COM2", "sim:1000");
    const PortLibrary library({LIBPORT_PATH});
    QVERIFY2(library.isLoaded(), library.error().c_str());
    const Module1 &port = library.module();
    QVERIFY(port.DSRCHANGES && port.DSRCEILING);

    QCOMPARE(port.DSRCHANGES(), -1LL);
    QCOMPARE(port.OPENCOM("COM2,1200,N,8,1"), 1);
    QVERIFY(port.DSRCHANGES() >= 0);
    QCOMPARE(port.DSRCEILING(), -1LL);
    port.CLOSECOM();
}

void TestLoader::failure_data()
{
    QTest::addColumn<QStringList>("candidates");
    QTest::addColumn<QStringList>("errorParts");

    const QString missing = m_dir.filePath(QStringLiteral("none/libport.so"));
    QTest::newRow("no file") << QStringList{missing, m_dir.filePath("also-none/libport.so")}
                             << QStringList{"Knjižnice libport.so ni mogoče najti", missing,
                                            m_dir.filePath("also-none/libport.so")};

    const QString text = writeFile(m_dir.filePath(QStringLiteral("text/libport.so")), "not a library\n");
    QTest::newRow("not a shared library")
            << QStringList{text} << QStringList{"Knjižnice " + text + " ni mogoče naložiti"};

    QTest::newRow("no DSR") << QStringList{FAKEPORT_NODSR_PATH}
                            << QStringList{"Knjižnica " FAKEPORT_NODSR_PATH
                                           " nima operacije DSR."};

    // The first file found is the one used, even when a later one would do.
    QTest::newRow("a broken first file hides a good one")
            << QStringList{text, FAKEPORT_PATH} << QStringList{text, "ni mogoče naložiti"};

    // A relative name would be looked up in the current folder, which holds
    // a good library while the rows run: never used.
    QTest::newRow("relative name") << QStringList{"libport.so"}
                                   << QStringList{"ni mogoče najti", "libport.so"};
}

void TestLoader::failure()
{
    QFETCH(QStringList, candidates);
    QFETCH(QStringList, errorParts);

    std::vector<std::string> paths;
    for (const QString &candidate : candidates)
        paths.push_back(candidate.toStdString());
    const QString here = QDir::currentPath();
    QDir::setCurrent(QFileInfo(FAKEPORT_PATH).path());
    const PortLibrary library(paths);
    QDir::setCurrent(here);

    QVERIFY(!library.isLoaded());
    const QString error = QString::fromStdString(library.error());
    for (const QString &part : errorParts)
        QVERIFY2(error.contains(part), qPrintable(error));
}

void TestLoader::programSaysWhyAndFails_data()
{
    QTest::addColumn<QString>("candidate");
    QTest::addColumn<QString>("text");

    const QString missing = m_dir.filePath(QStringLiteral("none/libport.so"));
    QTest::newRow("no file") << missing
                             << QStringLiteral("Knjižnice libport.so ni mogoče najti. Iskano je bilo:\n")
                    + missing;
    const QString text = writeFile(m_dir.filePath(QStringLiteral("text/libport.so")), "not a library\n");
    QTest::newRow("not a shared library")
            << text << QStringLiteral("Knjižnice ") + text + QStringLiteral(" ni mogoče naložiti: ");
    QTest::newRow("no DSR") << QStringLiteral(FAKEPORT_NODSR_PATH)
                            << QStringLiteral("Knjižnica " FAKEPORT_NODSR_PATH " nima operacije DSR.");
}

void TestLoader::programSaysWhyAndFails()
{
    QFETCH(QString, candidate);
    QFETCH(QString, text);

    MessageBoxAnswerer answerer;

    const int status = runProgram({candidate.toStdString()});

    QVERIFY(status != 0);
    QCOMPARE(answerer.seen.size(), 1);
    const SeenMessage &message = answerer.seen.first();
    QCOMPARE(message.caption, QStringLiteral("Tilvano"));
    QCOMPARE(message.icon, QMessageBox::NoIcon);
    QCOMPARE(message.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    // The loader's own reason follows the text, where there is one.
    QVERIFY2(message.text.startsWith(text), qPrintable(message.text));
    QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty());
}

void TestLoader::realProgramOnX_data()
{
    QTest::addColumn<QByteArray>("library");

    QTest::newRow("no file") << QByteArray();
    QTest::newRow("not a shared library") << QByteArray("not a library\n");
    QFile noDsr(QStringLiteral(FAKEPORT_NODSR_PATH));
    QVERIFY(noDsr.open(QIODevice::ReadOnly));
    QTest::newRow("no DSR") << noDsr.readAll();
}

void TestLoader::realProgramOnX()
{
    QFETCH(QByteArray, library);

    const VirtualDisplay display;
    if (!display.isRunning())
        QSKIP("needs Xvfb and xdotool");

    // The program as installed beside a broken libport.so, or with none.
    const ProgramCopy copy(QStringLiteral(TILVANO_PATH));
    QVERIFY(copy.isValid());
    if (!library.isNull())
        writeFile(copy.filePath(QStringLiteral("libport.so")), library);
    QProcess program;
    QVERIFY(copy.start(program, display.environment()));

    // The message box is the program's only window; OK is its default button,
    // pressed with the keyboard once the box has the focus.
    const QString box = display.windowNamed(QStringLiteral("^Tilvano$"));
    const bool answered = !box.isEmpty() && display.xdotool({"windowfocus", "--sync", box})
            && display.xdotool({"key", "Return"});
    const bool ended = program.waitForFinished(30000);
    if (!ended)
        program.kill();

    QVERIFY(answered);
    QVERIFY(ended);
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QVERIFY(program.exitCode() != 0);
}

QTEST_MAIN(TestLoader)
#include "tst_loader.moc"

// SPDX-License-Identifier: MIT
// Tests the Debian package: builds it with CPack, unpacks it with dpkg -x into a
// scratch root and runs the installed program there, headless, on the simulator,
// and the installed counter on libsigrok's demo analyzer where the build has
// the logic-analyzer module.
#include "searchpaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <optional>

namespace {

constexpr int toolTimeoutMs = 120'000;
constexpr int programTimeoutMs = 60'000;
constexpr int stayUpMs = 2'000;
constexpr int simulatedHz = 555;

// Runs a tool to its end; returns its standard output, or nothing when it failed.
std::optional<QByteArray> run(const QString &program, const QStringList &arguments)
{
    QProcess tool;
    tool.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    tool.start(program, arguments);
    if (!tool.waitForFinished(toolTimeoutMs) || tool.exitStatus() != QProcess::NormalExit
        || tool.exitCode() != 0) {
        qWarning("%s %s failed: %s", qPrintable(program), qPrintable(arguments.join(' ')),
                 qPrintable(tool.errorString()));
        return std::nullopt;
    }
    return tool.readAllStandardOutput();
}

} // namespace

class tst_Package : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void controlFields_data();
    void controlFields();
    void installedFiles_data();
    void installedFiles();
    void desktopEntryStartsTheProgram();
    void changelogEndsAtThisVersion();
    void noRelativeSearchPath();
    void programStaysUpUntilTerminated();
    void programReadsTheSimulator();
    void programFailsWithoutItsLibrary();
    void counterReads_data();
    void counterReads();

private:
    // Sets up the installed program to run from a folder of its own, with both
    // ports mapped away from real devices and no user configuration.
    void prepare(QProcess &program, const QProcessEnvironment &extra = {}) const;
    // Runs the installed program to its end with the readout probe loaded into
    // it; returns what the probe printed.
    QString runProbed(QProcess &program) const;
    QString root(const QString &path) const { return m_root.filePath(path); }

    QTemporaryDir m_work;
    QDir m_root;
    QString m_package;
};

void tst_Package::initTestCase()
{
    QVERIFY(m_work.isValid());
    const QString out = m_work.filePath(QStringLiteral("out"));
    const auto arch = run(QStringLiteral("dpkg"), { QStringLiteral("--print-architecture") });
    QVERIFY(arch && !arch->trimmed().isEmpty());

    QVERIFY(run(QStringLiteral(TILVANO_CPACK),
                { QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
                  QStringLiteral(TILVANO_CPACK_CONFIG), QStringLiteral("-B"), out }));
    const QStringList packages = QDir(out).entryList({ QStringLiteral("*.deb") }, QDir::Files);
    QCOMPARE(packages,
             QStringList(QStringLiteral("tilvano_%1_%2.deb").arg(TILVANO_VERSION,
                                  QString::fromLatin1(arch->trimmed()))));
    m_package = QDir(out).filePath(packages.first());

    m_root.setPath(m_work.filePath(QStringLiteral("root")));
    QVERIFY(run(QStringLiteral("dpkg"), { QStringLiteral("-x"), m_package, m_root.path() }));
    QVERIFY(QDir(m_work.path()).mkpath(QStringLiteral("elsewhere")));
    QVERIFY(QDir(m_work.path()).mkpath(QStringLiteral("config")));
}

void tst_Package::controlFields_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("pattern");
    QTest::newRow("name") << "Package" << "^tilvano$";
    QTest::newRow("version") << "Version" << "^" TILVANO_VERSION "$";
    QTest::newRow("maintainer") << "Maintainer" << ("<" + QRegularExpression::escape(TILVANO_CONTACT) + ">$");
    QTest::newRow("section") << "Section" << "^electronics$";
    QTest::newRow("summary") << "Description" << "^frequency meter";
    // Computed from the binaries: the program links Qt Widgets and the C library.
    QTest::newRow("needs Qt Widgets") << "Depends" << "(^|, )libqt6widgets6 \\(>= [^)]+\\)";
    QTest::newRow("needs libc") << "Depends" << "(^|, )libc6 \\(>= [^)]+\\)";
    // The logic-analyzer module loads libsigrok, and works without it by
    // saying so: recommended, never needed.
    QTest::newRow("needs no libsigrok") << "Depends" << "^(?!.*libsigrok)";
    if (TILVANO_ANALYZER_MODULE_BUILT) {
        QTest::newRow("recommends libsigrok") << "Recommends" << "(^|, )libsigrok4(, |$)";
        QTest::newRow("recommends the FX2 firmware")
                << "Recommends" << "(^|, )sigrok-firmware-fx2lafw(, |$)";
    }
}

void tst_Package::controlFields()
{
    QFETCH(QString, field);
    QFETCH(QString, pattern);
    const auto shown = run(QStringLiteral("dpkg-deb"), { QStringLiteral("-f"), m_package, field });
    QVERIFY(shown);
    const QString value = QString::fromUtf8(shown->trimmed());
    QVERIFY2(QRegularExpression(pattern).match(value).hasMatch(), qPrintable(value));
}

void tst_Package::installedFiles_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("executable");
    QTest::newRow("program") << TILVANO_INSTALLED_PROGRAM << true;
    QTest::newRow("port library") << TILVANO_INSTALLED_LIBRARY << false;
    QTest::newRow("desktop entry") << TILVANO_INSTALLED_DATADIR "/applications/tilvano.desktop" << false;
    QTest::newRow("icon 32 px") << TILVANO_INSTALLED_DATADIR "/icons/hicolor/32x32/apps/tilvano.png" << false;
    QTest::newRow("icon scalable") << TILVANO_INSTALLED_DATADIR "/icons/hicolor/scalable/apps/tilvano.svg" << false;
    QTest::newRow("metainfo") << TILVANO_INSTALLED_DATADIR "/metainfo/" TILVANO_APP_ID ".metainfo.xml" << false;
    QTest::newRow("manual page") << TILVANO_INSTALLED_MANDIR "/man1/tilvano.1.gz" << false;
    QTest::newRow("copyright") << TILVANO_INSTALLED_DOCDIR "/copyright" << false;
    QTest::newRow("changelog") << TILVANO_INSTALLED_DOCDIR "/changelog.gz" << false;
    QTest::newRow("counter") << TILVANO_INSTALLED_COUNT << true;
    QTest::newRow("counter's manual page") << TILVANO_INSTALLED_MANDIR "/man1/tilvano-count.1.gz" << false;
    if (TILVANO_ANALYZER_MODULE_BUILT)
        QTest::newRow("logic-analyzer module") << TILVANO_INSTALLED_MODULE << false;
}

void tst_Package::installedFiles()
{
    QFETCH(QString, path);
    QFETCH(bool, executable);
    const QFileInfo file(root(path));
    QVERIFY2(file.isFile(), qPrintable(path));
    QCOMPARE(file.isExecutable(), executable);
}

void tst_Package::desktopEntryStartsTheProgram()
{
    QFile entry(root(QStringLiteral(TILVANO_INSTALLED_DATADIR "/applications/tilvano.desktop")));
    QVERIFY(entry.open(QIODevice::ReadOnly | QIODevice::Text));
    const auto exec = QRegularExpression(QStringLiteral("^Exec=(\\S+)$"),
                                         QRegularExpression::MultilineOption)
                              .match(QString::fromUtf8(entry.readAll()));
    QVERIFY(exec.hasMatch());
    const QString program = QDir(root(QStringLiteral(TILVANO_INSTALLED_BINDIR)))
                                    .filePath(exec.captured(1));
    QCOMPARE(program, root(QStringLiteral(TILVANO_INSTALLED_PROGRAM)));
}

void tst_Package::changelogEndsAtThisVersion()
{
    const auto text = run(QStringLiteral("gzip"),
                          { QStringLiteral("-dc"), root(QStringLiteral(TILVANO_INSTALLED_DOCDIR "/changelog.gz")) });
    QVERIFY(text);
    QFile changelog(m_work.filePath(QStringLiteral("changelog")));
    QVERIFY(changelog.open(QIODevice::WriteOnly) && changelog.write(*text) == text->size());
    changelog.close();
    const auto version = run(QStringLiteral("dpkg-parsechangelog"),
                             { QStringLiteral("-l"), changelog.fileName(), QStringLiteral("-S"), QStringLiteral("Version") });
    QVERIFY(version);
    QCOMPARE(QString::fromUtf8(version->trimmed()), QStringLiteral(TILVANO_VERSION));
}

void tst_Package::noRelativeSearchPath()
{
    QStringList objects = { root(QStringLiteral(TILVANO_INSTALLED_PROGRAM)),
                            root(QStringLiteral(TILVANO_INSTALLED_LIBRARY)) };
    if (TILVANO_ANALYZER_MODULE_BUILT)
        objects << root(QStringLiteral(TILVANO_INSTALLED_MODULE));
    const QStringList faults = searchPathFaults(m_root.path(), objects);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void tst_Package::prepare(QProcess &program, const QProcessEnvironment &extra) const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : { "LD_LIBRARY_PATH", "QT_PLUGIN_PATH", "QT_QPA_GENERIC_PLUGINS" })
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("PORT_COM1"), QStringLiteral("/nonexistent/x"));
    env.insert(QStringLiteral("PORT_COM2"), QStringLiteral("sim:%1").arg(simulatedHz));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_work.filePath(QStringLiteral("config")));
    env.insert(extra);
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(m_work.filePath(QStringLiteral("elsewhere")));
    program.setProgram(root(QStringLiteral(TILVANO_INSTALLED_PROGRAM)));
}

QString tst_Package::runProbed(QProcess &program) const
{
    QProcessEnvironment probe;
    probe.insert(QStringLiteral("QT_PLUGIN_PATH"), QStringLiteral(TILVANO_PROBE_PLUGINS));
    probe.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("tilvanoreadoutprobe"));
    prepare(program, probe);
    program.start();
    if (!program.waitForStarted())
        return program.errorString();
    if (!program.waitForFinished(programTimeoutMs)) {
        program.kill();
        program.waitForFinished();
    }
    return QString::fromUtf8(program.readAllStandardOutput());
}

void tst_Package::programStaysUpUntilTerminated()
{
    QProcess program;
    prepare(program);
    program.start();
    QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));
    QVERIFY2(!program.waitForFinished(stayUpMs), program.readAllStandardError().constData());
    program.terminate();
    QVERIFY(program.waitForFinished(programTimeoutMs));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
}

void tst_Package::programReadsTheSimulator()
{
    QProcess program;
    const QString shown = runProbed(program);
    QVERIFY2(program.exitStatus() == QProcess::NormalExit, qPrintable(shown));
    QCOMPARE(program.exitCode(), 0);
    QVERIFY2(!shown.contains(QStringLiteral("message: ")), qPrintable(shown));

    // Every readout has the reading's form; their median is the simulator's
    // frequency, so that one gate disturbed by a loaded machine does not count.
    const QRegularExpression line(QStringLiteral("^Label1: \" (\\d+) Hz\"$"),
                                  QRegularExpression::MultilineOption);
    QList<int> readings;
    for (auto it = line.globalMatch(shown); it.hasNext();)
        readings << it.next().captured(1).toInt();
    QVERIFY2(readings.size() == TILVANO_PROBE_READINGS, qPrintable(shown));
    std::sort(readings.begin(), readings.end());
    QVERIFY2(qAbs(readings.at(readings.size() / 2) - simulatedHz) <= 1, qPrintable(shown));
}

void tst_Package::programFailsWithoutItsLibrary()
{
    const QString library = root(QStringLiteral(TILVANO_INSTALLED_LIBRARY));
    const QString hidden = library + QStringLiteral(".hidden");
    QVERIFY(QFile::rename(library, hidden));
    const auto restore = qScopeGuard([&] { QFile::rename(hidden, library); });

    // The program says which library it misses, and ends once that is answered.
    QProcess program;
    const QString shown = runProbed(program);
    QVERIFY2(program.exitStatus() == QProcess::NormalExit, qPrintable(shown));
    QVERIFY(program.exitCode() != 0);
    QVERIFY2(QRegularExpression(QStringLiteral("^message: \"[^\n]*libport\\.so"),
                                QRegularExpression::MultilineOption)
                     .match(shown)
                     .hasMatch(),
             qPrintable(shown));
}

void tst_Package::counterReads_data()
{
    QTest::addColumn<QString>("mapping");
    QTest::addColumn<int>("hertz");
    // An analyzer's gate may come out doubtful on a loaded machine; it says so.
    QTest::addColumn<bool>("mayDoubt");
    QTest::newRow("the simulator") << QStringLiteral("sim:%1").arg(simulatedHz) << simulatedHz
                                   << false;
    if (TILVANO_ANALYZER_MODULE_BUILT)
        QTest::newRow("the demo analyzer, through the module beside the library")
                << QStringLiteral("sigrok:demo/D4@1216000") << 38000 << true;
}

// The installed counter, run from another folder, finds the same library and
// gives one CSV row of the source's frequency.
void tst_Package::counterReads()
{
    QFETCH(QString, mapping);
    QFETCH(int, hertz);
    QFETCH(bool, mayDoubt);
    QProcessEnvironment source;
    source.insert(QStringLiteral("PORT_COM2"), mapping);
    QProcess counter;
    prepare(counter, source);
    counter.setProgram(root(QStringLiteral(TILVANO_INSTALLED_COUNT)));
    counter.setArguments({ QStringLiteral("--count"), QStringLiteral("1"), QStringLiteral("--format"),
                           QStringLiteral("csv") });
    counter.start();
    QVERIFY2(counter.waitForFinished(programTimeoutMs), qPrintable(counter.errorString()));
    const QString err = QString::fromUtf8(counter.readAllStandardError());
    QCOMPARE(counter.exitStatus(), QProcess::NormalExit);
    QVERIFY2(counter.exitCode() == 0, qPrintable(err));

    const QStringList lines = QString::fromUtf8(counter.readAllStandardOutput())
                                      .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    const QStringList header = lines.at(0).split(QLatin1Char(','));
    const QStringList row = lines.at(1).split(QLatin1Char(','));
    QCOMPARE(row.size(), header.size());
    QCOMPARE(row.at(header.indexOf(QStringLiteral("mapping"))), mapping);
    const bool doubtful =
            row.at(header.indexOf(QStringLiteral("quality"))) == QStringLiteral("doubtful");
    const double frequency = row.at(header.indexOf(QStringLiteral("frequency_hz"))).toDouble();
    QVERIFY2((mayDoubt && doubtful) || qAbs(frequency - hertz) <= 1, qPrintable(lines.at(1)));
}

QTEST_MAIN(tst_Package)
#include "tst_package.moc"

// SPDX-License-Identifier: MIT
// Tests that the build tree's programs and libraries never take a library from
// the current folder: no empty or relative search path, and a decoy there stays unloaded.
#include "searchpaths.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int programTimeoutMs = 30'000;

// The files mapped into the process `pid`, as /proc/PID/maps names them.
QStringList mappedFiles(qint64 pid)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    if (!maps.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    // "7f1c2a43000-7f1c2a44000 r-xp 00001000 fe:00 10952785   /usr/lib/libc.so.6"
    static const QRegularExpression mapping(QStringLiteral("^\\S+ \\S+ \\S+ \\S+ \\d+\\s+(/.*)$"),
                                            QRegularExpression::MultilineOption);
    QStringList files;
    for (auto it = mapping.globalMatch(QString::fromLocal8Bit(maps.readAll())); it.hasNext();)
        files << it.next().captured(1);
    return files;
}

} // namespace

class tst_SearchPaths : public QObject
{
    Q_OBJECT

private slots:
    void buildTreeHasNoRelativeSearchPath();
    void programLoadsNothingFromItsWorkingFolder();
};

void tst_SearchPaths::buildTreeHasNoRelativeSearchPath()
{
    const QStringList faults = searchPathFaults(QStringLiteral(TILVANO_BUILD_DIR),
                                                { QStringLiteral(TILVANO_PATH), QStringLiteral(LIBPORT_PATH) });
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void tst_SearchPaths::programLoadsNothingFromItsWorkingFolder()
{
    // The decoy bears the soname of a library the program really needs.
    const auto program = readDynamicSection(QStringLiteral(TILVANO_PATH));
    QVERIFY(program);
    QVERIFY2(program->needed.contains(QStringLiteral(DECOY_SONAME)), qPrintable(program->needed.join(' ')));
    const QString decoyFolder = QFileInfo(QStringLiteral(DECOY_PATH)).canonicalPath() + QLatin1Char('/');
    const QString libport = QFileInfo(QStringLiteral(LIBPORT_PATH)).canonicalFilePath();
    QVERIFY(decoyFolder.size() > 1 && !libport.isEmpty());

    QTemporaryDir config;
    QVERIFY(config.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("LD_LIBRARY_PATH"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("PORT_COM1"), QStringLiteral("/nonexistent/tilvano-test/COM1"));
    environment.insert(QStringLiteral("PORT_COM2"), QStringLiteral("sim:555"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    QProcess tilvano;
    tilvano.setProcessEnvironment(environment);
    tilvano.setWorkingDirectory(decoyFolder);
    tilvano.start(QStringLiteral(TILVANO_PATH), {});
    QVERIFY2(tilvano.waitForStarted(), qPrintable(tilvano.errorString()));

    // The program loads its port library after all the libraries it needs:
    // once that is mapped, so is everything the loader took.
    QStringList mapped;
    QTRY_VERIFY_WITH_TIMEOUT((mapped = mappedFiles(tilvano.processId())).contains(libport)
                                     || tilvano.state() != QProcess::Running,
                             programTimeoutMs);
    QVERIFY2(tilvano.state() == QProcess::Running, tilvano.readAllStandardError().constData());
    tilvano.terminate();
    QVERIFY(tilvano.waitForFinished(programTimeoutMs));
    QCOMPARE(tilvano.exitStatus(), QProcess::NormalExit);
    QCOMPARE(tilvano.exitCode(), 0);

    QStringList fromDecoyFolder =
            mapped.filter(QRegularExpression(u'^' + QRegularExpression::escape(decoyFolder)));
    fromDecoyFolder.removeDuplicates();
    QVERIFY2(fromDecoyFolder.isEmpty(), qPrintable(fromDecoyFolder.join(QLatin1Char('\n'))));
}

QTEST_MAIN(tst_SearchPaths)
#include "tst_searchpaths.moc"

// SPDX-License-Identifier: MIT
// Starting tilvano-count and collecting its output.
#include "countprocess.h"

#include <QFile>

QProcessEnvironment countEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PORT_COM1"), QStringLiteral("/nonexistent/tilvano-count/COM1"));
    environment.insert(QStringLiteral("PORT_COM2"), QStringLiteral("/nonexistent/tilvano-count/COM2"));
    return environment;
}

Finished runToEnd(const QString &program, const QStringList &arguments,
                  const QProcessEnvironment &environment, int timeoutMs)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    Finished finished;
    finished.inTime = process.waitForFinished(timeoutMs);
    if (!finished.inTime) {
        process.kill();
        process.waitForFinished();
    }
    if (process.exitStatus() == QProcess::NormalExit)
        finished.exitCode = process.exitCode();
    finished.out = process.readAllStandardOutput();
    finished.err = process.readAllStandardError();
    return finished;
}

CountCopy::CountCopy(const QString &library)
    : m_valid(m_dir.isValid() && QFile::copy(QStringLiteral(TILVANO_COUNT_PATH), program())
              && (library.isEmpty() || QFile::copy(library, filePath(QStringLiteral("libport.so")))))
{
}

QString CountCopy::program() const
{
    return filePath(QStringLiteral("tilvano-count"));
}

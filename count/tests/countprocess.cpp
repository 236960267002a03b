// SPDX-License-Identifier: MIT
// Starting tilvano-count and collecting its output.
#include "countprocess.h"

#include "csvfields.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <csignal>
#include <spawn.h>
#include <sys/wait.h>

QList<QHash<QString, QString>> csvRows(const QByteArray &out)
{
    const QStringList lines = QString::fromUtf8(out).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QList<QHash<QString, QString>> rows;
    const QStringList header = csvFields(lines.value(0));
    for (const QString &line : lines.mid(1)) {
        const QStringList fields = csvFields(line);
        QHash<QString, QString> row;
        for (qsizetype i = 0; i < header.size() && i < fields.size(); ++i)
            row.insert(header.at(i), fields.at(i));
        rows << row;
    }
    return rows;
}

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

LoggingCountCopy::LoggingCountCopy(const QString &fakePort) : CountCopy(fakePort)
{
    m_environment.insert(QStringLiteral("FAKEPORT_LOG"), log());
}

CountChild::CountChild(const QString &program, const QStringList &arguments,
                       const QProcessEnvironment &environment, int out, int err)
{
    QList<QByteArray> texts{QFile::encodeName(program)};
    for (const QString &argument : arguments)
        texts << argument.toLocal8Bit();
    const qsizetype argumentCount = texts.size();
    for (const QString &setting : environment.toStringList())
        texts << setting.toLocal8Bit();
    std::vector<char *> argv;
    std::vector<char *> envp;
    for (qsizetype i = 0; i < texts.size(); ++i)
        (i < argumentCount ? argv : envp).push_back(texts[i].data());
    argv.push_back(nullptr);
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, err, STDERR_FILENO);
    // The program gets the signals as a shell would start it: none blocked,
    // the stop signals at their default.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigset_t stopSignals;
    sigemptyset(&none);
    sigemptyset(&stopSignals);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP})
        sigaddset(&stopSignals, signal);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &stopSignals);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), envp.data()) == 0)
        m_pid = pid;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
}

CountChild::~CountChild()
{
    if (m_pid <= 0)
        return;
    kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
}

bool CountChild::isAsleep() const
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(m_pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    // The state follows the name, which is in parentheses.
    const QByteArray line = stat.readAll();
    const qsizetype nameEnd = line.lastIndexOf(')');
    return nameEnd >= 0 && line.mid(nameEnd + 2, 1) == "S";
}

std::optional<int> CountChild::waitForExit(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (m_pid > 0) {
        int status = 0;
        const pid_t ended = waitpid(m_pid, &status, WNOHANG);
        if (ended == m_pid) {
            m_pid = -1;
            if (WIFEXITED(status))
                return WEXITSTATUS(status);
            return std::nullopt;
        }
        if (ended < 0 || deadline.hasExpired())
            return std::nullopt;
        QThread::msleep(10);
    }
    return std::nullopt;
}

// SPDX-License-Identifier: MIT
// Runs tilvano-count as its users do, the built program or a copy alone in a
// folder of its own, with both ports mapped away from real devices, and
// collects what it printed.
#pragma once

#include <QHash>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <optional>
#include <sys/types.h>

struct Finished
{
    bool inTime = false;
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// The test's environment with PORT_COM1 and PORT_COM2 set to missing paths.
QProcessEnvironment countEnvironment();

// The rows of a CSV run, each a map from column to value.
QList<QHash<QString, QString>> csvRows(const QByteArray &out);

// Runs `program` to its end, killed after `timeoutMs`.
Finished runToEnd(const QString &program, const QStringList &arguments,
                  const QProcessEnvironment &environment = countEnvironment(),
                  int timeoutMs = 60'000);

// The built program copied into a new temporary folder, with `library`
// copied beside it as libport.so unless it is empty, as if installed there.
class CountCopy
{
public:
    explicit CountCopy(const QString &library);

    bool isValid() const { return m_valid; }
    QString program() const;
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    bool m_valid = false;
};

// The built program copied beside a stand-in library that logs its calls
// (tests/fakeport.c) to the file `log()` names, as `environment()` has it.
class LoggingCountCopy : public CountCopy
{
public:
    explicit LoggingCountCopy(const QString &fakePort);

    QString log() const { return filePath(QStringLiteral("calls.log")); }
    const QProcessEnvironment &environment() const { return m_environment; }

private:
    QProcessEnvironment m_environment = countEnvironment();
};

// tilvano-count started with its standard output and error on descriptors of
// the test's own, such as a pipe the test fills and never reads; killed and
// reaped when it is still running as this goes.
class CountChild
{
public:
    CountChild(const QString &program, const QStringList &arguments,
               const QProcessEnvironment &environment, int out, int err);
    ~CountChild();

    CountChild(const CountChild &) = delete;
    CountChild &operator=(const CountChild &) = delete;

    bool isStarted() const { return m_pid > 0; }
    pid_t pid() const { return m_pid; }
    // Sleeping in a system call, as when a write waits for room.
    bool isAsleep() const;
    // Its exit status once it has ended within `timeoutMs`; nothing while it
    // runs on or after a signal ended it.
    std::optional<int> waitForExit(int timeoutMs);

private:
    pid_t m_pid = -1;
};

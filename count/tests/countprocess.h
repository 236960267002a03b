// SPDX-License-Identifier: MIT
// Runs tilvano-count as its users do, the built program or a copy alone in a
// folder of its own, with both ports mapped away from real devices, and
// collects what it printed.
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

struct Finished
{
    bool inTime = false;
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// The test's environment with PORT_COM1 and PORT_COM2 set to missing paths.
QProcessEnvironment countEnvironment();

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

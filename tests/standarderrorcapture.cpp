// SPDX-License-Identifier: MIT
// Standard error sent to a temporary file by descriptor, and put back.
#include "standarderrorcapture.h"

#include <QFile>

#include <cstdio>
#include <unistd.h>

StandardErrorCapture::StandardErrorCapture()
{
    if (!m_file.open())
        qFatal("cannot create a file for standard error");
    std::fflush(stderr);
    m_saved = ::dup(STDERR_FILENO);
    ::dup2(m_file.handle(), STDERR_FILENO);
}

StandardErrorCapture::~StandardErrorCapture()
{
    std::fflush(stderr);
    ::dup2(m_saved, STDERR_FILENO);
    ::close(m_saved);
}

QStringList StandardErrorCapture::lines(const QString &prefix) const
{
    std::fflush(stderr);
    QFile written(m_file.fileName());
    if (!written.open(QIODevice::ReadOnly))
        return {};
    QStringList found;
    for (const QByteArray &line : written.readAll().split('\n')) {
        if (line.startsWith(prefix.toUtf8()))
            found << QString::fromUtf8(line);
    }
    return found;
}

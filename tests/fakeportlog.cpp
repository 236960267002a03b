// SPDX-License-Identifier: MIT
// Reading the stand-in library's log: Latin-1 lines, the last one ended.
#include "fakeportlog.h"

#include <QFile>

QStringList FakePortLog::calls(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly)
            ? QString::fromLatin1(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)
            : QStringList();
}

// SPDX-License-Identifier: MIT
// Reading of dynamic sections with readelf -d and the check of their search paths.
#include "searchpaths.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <elf.h>

#include <algorithm>

namespace {

constexpr int readelfTimeoutMs = 30'000;

// An entry the loader resolves without the current folder.
bool isAnchored(const QString &entry)
{
    static const QRegularExpression anchored(QStringLiteral("^(/|\\$ORIGIN(/|$)|\\$\\{ORIGIN\\}(/|$))"));
    return anchored.match(entry).hasMatch();
}

// True for an ELF file the loader maps: an executable or a shared object.
bool isLoadable(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = file.read(EI_NIDENT + 2);
    if (header.size() < EI_NIDENT + 2 || !header.startsWith(ELFMAG))
        return false;
    const auto byte = [&](int at) { return static_cast<unsigned char>(header.at(at)); };
    const int type = header.at(EI_DATA) == ELFDATA2MSB ? byte(EI_NIDENT) << 8 | byte(EI_NIDENT + 1)
                                                       : byte(EI_NIDENT + 1) << 8 | byte(EI_NIDENT);
    return type == ET_EXEC || type == ET_DYN;
}

} // namespace

std::optional<DynamicSection> readDynamicSection(const QString &path)
{
    QProcess readelf;
    readelf.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    readelf.start(QStringLiteral("readelf"), { QStringLiteral("-d"), QStringLiteral("-W"), path });
    if (!readelf.waitForFinished(readelfTimeoutMs) || readelf.exitStatus() != QProcess::NormalExit
        || readelf.exitCode() != 0)
        return std::nullopt;

    // " 0x000000000000001d (RUNPATH)  Library runpath: [$ORIGIN:/opt/lib]"
    static const QRegularExpression entry(QStringLiteral("^\\s*0x[0-9a-f]+\\s+\\((\\w+)\\)[^\\[]*\\[(.*)\\]$"),
                                          QRegularExpression::MultilineOption);
    DynamicSection section;
    for (auto it = entry.globalMatch(QString::fromLocal8Bit(readelf.readAllStandardOutput())); it.hasNext();) {
        const auto match = it.next();
        const QString tag = match.captured(1);
        if (tag == QLatin1String("NEEDED"))
            section.needed << match.captured(2);
        else if (tag == QLatin1String("RPATH") || tag == QLatin1String("RUNPATH"))
            section.searchPaths << match.captured(2).split(QLatin1Char(':'));
    }
    return section;
}

QStringList elfObjectsUnder(const QString &root)
{
    QStringList objects;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (isLoadable(path))
            objects << path;
    }
    return objects;
}

QStringList searchPathFaults(const QString &root, const QStringList &expected)
{
    const QStringList objects = elfObjectsUnder(root);
    QStringList faults;
    for (const QString &path : expected) {
        if (!objects.contains(path))
            faults << QStringLiteral("%1: not an ELF object under %2").arg(path, root);
    }
    for (const QString &path : objects) {
        const auto section = readDynamicSection(path);
        if (!section) {
            faults << QStringLiteral("%1: readelf failed").arg(path);
            continue;
        }
        const QStringList &paths = section->searchPaths;
        if (!std::all_of(paths.begin(), paths.end(), isAnchored))
            faults << QStringLiteral("%1: library search path [%2]").arg(path, paths.join(QLatin1Char(':')));
    }
    return faults;
}

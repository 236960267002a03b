// SPDX-License-Identifier: MIT
// The library message: why libport.so cannot be used, in the window's
// language; the system's own words (the loader's, the file system's) stay as
// they come.
#include "texts.h"

#include "loadfailure.h"

#include <QStringList>

namespace {

QString local(const std::string &text)
{
    return QString::fromLocal8Bit(text.data(), qsizetype(text.size()));
}

QString joined(const std::vector<std::string> &names, const QString &separator)
{
    QStringList texts;
    for (const std::string &name : names)
        texts << local(name);
    return texts.join(separator);
}

// What is wrong with a file that was found, after "cannot be loaded: ".
QString fileProblem(const LoadFailure &failure)
{
    using Kind = LoadFailure::Kind;
    switch (failure.kind) {
    case Kind::NoAccess:
        return QStringLiteral("dostop zavrnjen (v mapo knjižnice ni dovoljeno vstopiti ali "
                              "datoteke ni dovoljeno brati).");
    case Kind::Unreadable:
        return QStringLiteral("datoteke ni mogoče prebrati (%1).").arg(local(failure.detail));
    case Kind::Directory:
        return QStringLiteral("to je mapa, ne knjižnica.");
    case Kind::SpecialFile:
        return QStringLiteral("to ni navadna datoteka, ampak cev, vtičnica ali naprava.");
    case Kind::NotElf:
        return QStringLiteral("to ni knjižnica ELF.");
    case Kind::WrongArchitecture:
        return QStringLiteral("knjižnica je prevedena za drugo vrsto procesorja.");
    case Kind::NotSharedObject:
        return QStringLiteral("datoteka ELF ni deljena knjižnica.");
    case Kind::Truncated:
        return QStringLiteral("datoteka je okrnjena: njena glava ELF opisuje dele, ki segajo "
                              "čez konec datoteke.");
    default:
        return local(failure.detail);
    }
}

} // namespace

QString UiText::libraryFailure(const LoadFailure &failure)
{
    using Kind = LoadFailure::Kind;
    const QString notFound = QStringLiteral("Knjižnice libport.so ni mogoče najti. Iskano je bilo:\n");
    switch (failure.kind) {
    case Kind::NoProgramFolder:
        return notFound + QStringLiteral("(mape programa ni mogoče določiti)");
    case Kind::NotFound:
        return notFound + joined(failure.names, QStringLiteral("\n"));
    case Kind::MissingOperations:
        return QStringLiteral("Knjižnica %1 nima %2 %3.")
                .arg(local(failure.path),
                     failure.names.size() == 1 ? QStringLiteral("operacije") : QStringLiteral("operacij"),
                     joined(failure.names, QStringLiteral(", ")));
    default:
        return QStringLiteral("Knjižnice %1 ni mogoče naložiti: %2").arg(local(failure.path), fileProblem(failure));
    }
}

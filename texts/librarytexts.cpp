// SPDX-License-Identifier: MIT
// Each kind of load failure in the window's words and in English.
#include "librarytexts.h"

#include <vector>

namespace Texts::Library {

namespace {

using Kind = LoadFailure::Kind;

std::string joined(const std::vector<std::string> &names, const std::string &separator)
{
    std::string text;
    for (const std::string &name : names)
        text += (text.empty() ? "" : separator) + name;
    return text;
}

// What is wrong with a file that was found, after "ni mogoče naložiti: ".
std::string fileProblem(const LoadFailure &failure)
{
    switch (failure.kind) {
    case Kind::NoAccess:
        return "dostop zavrnjen (v mapo knjižnice ni dovoljeno vstopiti ali datoteke ni "
               "dovoljeno brati).";
    case Kind::Unreadable:
        return "datoteke ni mogoče prebrati (" + failure.detail + ").";
    case Kind::Directory:
        return "to je mapa, ne knjižnica.";
    case Kind::SpecialFile:
        return "to ni navadna datoteka, ampak cev, vtičnica ali naprava.";
    case Kind::NotElf:
        return "to ni knjižnica ELF.";
    case Kind::WrongArchitecture:
        return "knjižnica je prevedena za drugo vrsto procesorja.";
    case Kind::NotSharedObject:
        return "datoteka ELF ni deljena knjižnica.";
    case Kind::Truncated:
        return "datoteka je okrnjena: njena glava ELF opisuje dele, ki segajo čez konec "
               "datoteke.";
    default:
        return failure.detail;
    }
}

} // namespace

std::string failureMessage(const LoadFailure &failure)
{
    const std::string notFound = "Knjižnice libport.so ni mogoče najti. Iskano je bilo:\n";
    switch (failure.kind) {
    case Kind::NoProgramFolder:
        return notFound + "(mape programa ni mogoče določiti)";
    case Kind::NotFound:
        return notFound + joined(failure.names, "\n");
    case Kind::MissingOperations:
        return "Knjižnica " + failure.path + " nima "
                + (failure.names.size() == 1 ? "operacije " : "operacij ")
                + joined(failure.names, ", ") + ".";
    default:
        return "Knjižnice " + failure.path + " ni mogoče naložiti: " + fileProblem(failure);
    }
}

std::string failureLine(const LoadFailure &failure)
{
    const std::string &path = failure.path;
    switch (failure.kind) {
    case Kind::NoProgramFolder:
        return "libport.so not found: the program's own folder cannot be told";
    case Kind::NotFound:
        return "libport.so not found; looked for " + joined(failure.names, ", ");
    case Kind::NoAccess:
        return path + ": permission denied";
    case Kind::Unreadable:
        return path + ": cannot be read: " + failure.detail;
    case Kind::Directory:
        return path + ": is a folder, not a library";
    case Kind::SpecialFile:
        return path + ": not a regular file but " + failure.detail;
    case Kind::NotElf:
        return path + ": not an ELF shared library (" + failure.detail + ")";
    case Kind::WrongArchitecture:
        return path + ": built for another machine (" + failure.detail + ")";
    case Kind::NotSharedObject:
        return path + ": an ELF file but not a shared library (" + failure.detail + ")";
    case Kind::Truncated:
        return path + ": truncated: " + failure.detail;
    case Kind::LoadFailed:
        return path + ": cannot be loaded: " + failure.detail;
    case Kind::MissingOperations:
        return path + ": lacks " + (failure.names.size() == 1 ? "the operation " : "the operations ")
                + joined(failure.names, ", ");
    }
    return path;
}

} // namespace Texts::Library

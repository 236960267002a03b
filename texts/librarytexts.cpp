// SPDX-License-Identifier: MIT
// Each kind of load failure in the window's words and in English, from one
// table of the kinds that concern a file that was found.
#include "librarytexts.h"

#include <iterator>
#include <vector>

namespace Texts::Library {

namespace {

using Kind = LoadFailure::Kind;

// A failure about the file at `path`: the English line after "PATH: " and
// the window's words after "Knjižnice PATH ni mogoče naložiti: "; "{}"
// stands for the failure's detail.
struct FileFailure
{
    Kind kind;
    const char *line;
    const char *message;
};

constexpr FileFailure fileFailures[] = {
    {Kind::NoAccess, "permission denied",
     "dostop zavrnjen (v mapo knjižnice ni dovoljeno vstopiti ali datoteke ni dovoljeno "
     "brati)."},
    {Kind::Unreadable, "cannot be read: {}", "datoteke ni mogoče prebrati ({})."},
    {Kind::Directory, "is a folder, not a library", "to je mapa, ne knjižnica."},
    {Kind::SpecialFile, "not a regular file but {}",
     "to ni navadna datoteka, ampak cev, vtičnica ali naprava."},
    {Kind::NotElf, "not an ELF shared library ({})", "to ni knjižnica ELF."},
    {Kind::WrongArchitecture, "built for another machine ({})",
     "knjižnica je prevedena za drugo vrsto procesorja."},
    {Kind::NotSharedObject, "an ELF file but not a shared library ({})",
     "datoteka ELF ni deljena knjižnica."},
    {Kind::Truncated, "truncated: {}",
     "datoteka je okrnjena: njena glava ELF opisuje dele, ki segajo čez konec datoteke."},
    // The dynamic loader's own words.
    {Kind::LoadFailed, "cannot be loaded: {}", "{}"},
};

// The row of a failure that is not about the search or the operations; the
// loader's own row for a kind the table lacks.
const FileFailure &fileFailure(Kind kind)
{
    for (const FileFailure &failure : fileFailures) {
        if (failure.kind == kind)
            return failure;
    }
    return fileFailures[std::size(fileFailures) - 1];
}

// `pattern` with the failure's detail in place of "{}".
std::string withDetail(const char *pattern, const LoadFailure &failure)
{
    std::string text = pattern;
    const std::size_t at = text.find("{}");
    return at == std::string::npos ? text : text.replace(at, 2, failure.detail);
}

std::string joined(const std::vector<std::string> &names, const std::string &separator)
{
    std::string text;
    for (const std::string &name : names)
        text += (text.empty() ? "" : separator) + name;
    return text;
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
        return "Knjižnice " + failure.path + " ni mogoče naložiti: "
                + withDetail(fileFailure(failure.kind).message, failure);
    }
}

std::string failureLine(const LoadFailure &failure)
{
    switch (failure.kind) {
    case Kind::NoProgramFolder:
        return "libport.so not found: the program's own folder cannot be told";
    case Kind::NotFound:
        return "libport.so not found; looked for " + joined(failure.names, ", ");
    case Kind::MissingOperations:
        return failure.path + ": lacks "
                + (failure.names.size() == 1 ? "the operation " : "the operations ")
                + joined(failure.names, ", ");
    default:
        return failure.path + ": " + withDetail(fileFailure(failure.kind).line, failure);
    }
}

} // namespace Texts::Library

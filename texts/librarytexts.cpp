// SPDX-License-Identifier: MIT
// Each kind of load failure in the window's words and in English, from one
// table of the kinds that concern a file that was found; what the file check
// found, in English for the line.
#include "librarytexts.h"

#include <elf.h>

#include <cstdint>
#include <iterator>
#include <vector>

namespace Texts::Library {

namespace {

using Kind = LoadFailure::Kind;
using Finding = LoadFailure::Finding;

// A failure about the file at `path`: the English line after "PATH: " and
// the window's words after "Knjižnice PATH ni mogoče naložiti: "; "{}"
// stands for what the check found, or else the system's words.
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

// An ELF file's EI_CLASS and EI_DATA: "64-bit little-endian".
std::string wordSizeAndOrder(std::uint64_t wordSize, std::uint64_t order)
{
    const std::string word = wordSize == ELFCLASS32 ? "32-bit"
            : wordSize == ELFCLASS64                 ? "64-bit"
                                                     : "class " + std::to_string(wordSize);
    const std::string byteOrder = order == ELFDATA2LSB ? "little-endian"
            : order == ELFDATA2MSB                     ? "big-endian"
                                                       : "byte order " + std::to_string(order);
    return word + ' ' + byteOrder;
}

// "<part> ends at byte N of a file of M bytes", from `numbers` N and M.
std::string pastTheEnd(const std::string &part, const std::vector<std::uint64_t> &numbers)
{
    return part + " ends at byte " + std::to_string(numbers[numbers.size() - 2])
            + " of a file of " + std::to_string(numbers.back()) + " bytes";
}

// The findings worded without numbers, and the parts of the file whose end
// lies past the file's (worded by pastTheEnd).
struct FindingWords
{
    Finding finding;
    const char *words;
    bool pastTheEnd;
};

constexpr FindingWords findingWords[] = {
    {Finding::Fifo, "a FIFO", false},
    {Finding::Socket, "a socket", false},
    {Finding::CharacterDevice, "a character device", false},
    {Finding::BlockDevice, "a block device", false},
    {Finding::UnknownType, "of an unknown type", false},
    {Finding::EmptyFile, "the file is empty", false},
    {Finding::NoMagicNumber, "no ELF magic number", false},
    {Finding::UnknownVersion, "unknown ELF version", false},
    {Finding::MalformedProgramHeaders, "malformed program header table", false},
    {Finding::MalformedSectionHeaders, "malformed section header table", false},
    {Finding::ElfHeaderCut, "the ELF header", true},
    {Finding::ProgramHeadersCut, "the program header table", true},
    {Finding::SectionHeadersCut, "the section header table", true},
};

// What the file check found, in English; the system's words where it found
// nothing of its own.
std::string found(const LoadFailure &failure)
{
    const std::vector<std::uint64_t> &n = failure.numbers;
    for (const FindingWords &words : findingWords) {
        if (words.finding == failure.finding)
            return words.pastTheEnd ? pastTheEnd(words.words, n) : words.words;
    }
    switch (failure.finding) {
    case Finding::WordSizeOrByteOrder:
        return wordSizeAndOrder(n[0], n[1]) + "; the program is " + wordSizeAndOrder(n[2], n[3]);
    case Finding::Machine:
        return "machine " + std::to_string(n[0]) + "; the program's is " + std::to_string(n[1]);
    case Finding::ElfType:
        return "ELF type " + std::to_string(n[0]);
    case Finding::SegmentCut:
        return pastTheEnd("segment " + std::to_string(n[0]), n);
    default:
        return failure.detail;
    }
}

// `pattern` with what the check found, or the system's words, in place of "{}".
std::string withDetail(const char *pattern, const std::string &detail)
{
    std::string text = pattern;
    const std::size_t at = text.find("{}");
    return at == std::string::npos ? text : text.replace(at, 2, detail);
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
                + withDetail(fileFailure(failure.kind).message, failure.detail);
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
        return failure.path + ": " + withDetail(fileFailure(failure.kind).line, found(failure));
    }
}

std::string failureLine(const std::optional<LoadFailure> &failure)
{
    return failure ? failureLine(*failure) : std::string();
}

} // namespace Texts::Library

// SPDX-License-Identifier: MIT
// LoadFailure: what kept libport.so from being used, as a kind, the file it
// concerns, what the file check found in it and the system's own words, for
// the programs to word (see texts/librarytexts.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct LoadFailure
{
    enum class Kind {
        // No candidate path at all: the program's own folder is unknown.
        NoProgramFolder,
        // None of the candidates exists; `names` holds the paths looked at.
        NotFound,
        // A folder on the way may not be entered, or the file not read.
        NoAccess,
        // The file cannot be examined or read; `detail` says why.
        Unreadable,
        Directory,
        // A FIFO, socket or device; `finding` says which.
        SpecialFile,
        // Not a well-formed ELF file; `finding` says what is wrong.
        NotElf,
        // An ELF file for another processor or word size; `finding` says which.
        WrongArchitecture,
        // An ELF file that is not a shared library (an executable, an object
        // file); `finding` gives its type.
        NotSharedObject,
        // Its ELF headers describe parts beyond the end of the file;
        // `finding` says which.
        Truncated,
        // The dynamic loader refused it; `detail` is its message.
        LoadFailed,
        // Loaded, but operations are missing; `names` holds them.
        MissingOperations,
    };

    // What the file check found, for the kinds it tells apart.
    enum class Finding {
        None,
        // SpecialFile: the file's type.
        Fifo,
        Socket,
        CharacterDevice,
        BlockDevice,
        UnknownType,
        // NotElf.
        EmptyFile,
        NoMagicNumber,
        UnknownVersion,
        MalformedProgramHeaders,
        MalformedSectionHeaders,
        // WrongArchitecture: `numbers` holds the file's EI_CLASS and EI_DATA,
        // then the program's.
        WordSizeOrByteOrder,
        // WrongArchitecture: `numbers` holds the file's e_machine, then the
        // program's.
        Machine,
        // NotSharedObject: `numbers` holds its e_type.
        ElfType,
        // Truncated: `numbers` holds the byte the part ends at and the
        // file's size; for a segment, its index first.
        ElfHeaderCut,
        ProgramHeadersCut,
        SegmentCut,
        SectionHeadersCut,
    };

    Kind kind = Kind::NotFound;
    // The file the failure is about; empty for NoProgramFolder and NotFound.
    std::string path;
    // The system's own words (the C library's, the dynamic loader's), where
    // the kind has them.
    std::string detail;
    std::vector<std::string> names;
    Finding finding = Finding::None;
    std::vector<std::uint64_t> numbers = {};
};

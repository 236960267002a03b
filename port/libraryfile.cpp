// SPDX-License-Identifier: MIT
// The file is opened only after stat shows a regular file, with O_NONBLOCK in
// case a FIFO has taken its place since, and looked at again through the
// descriptor. The ELF checks compare with the program's own header.
#include "libraryfile.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// The ELF header of the running program, placed by the linker.
extern "C" const ElfW(Ehdr) __ehdr_start;

namespace {

using Header = ElfW(Ehdr);
using SegmentHeader = ElfW(Phdr);
using SectionHeader = ElfW(Shdr);

class FileDescriptor
{
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;

    int get() const { return m_fd; }

private:
    int m_fd;
};

using Kind = LoadFailure::Kind;
using FileType = LoadFailure::FileType;
using Malformation = LoadFailure::Malformation;
using Part = LoadFailure::PastTheEnd::Part;

LoadFailure failure(Kind kind, const std::string &path, std::string detail = {})
{
    return {kind, path, std::move(detail), {}};
}

LoadFailure finding(Kind kind, const std::string &path, LoadFailure::Finding found)
{
    return {kind, path, {}, {}, std::move(found)};
}

LoadFailure::Layout layout(const Header &header)
{
    return {header.e_ident[EI_CLASS], header.e_ident[EI_DATA]};
}

LoadFailure systemFailure(const std::string &path, int error)
{
    switch (error) {
    case ENOENT:
    case ENOTDIR:
        return failure(Kind::NotFound, path);
    case EACCES:
    case EPERM:
        return failure(Kind::NoAccess, path);
    default:
        return failure(Kind::Unreadable, path, std::strerror(error));
    }
}

std::optional<LoadFailure> notRegular(const std::string &path, const struct stat &info)
{
    if (S_ISREG(info.st_mode))
        return std::nullopt;
    if (S_ISDIR(info.st_mode))
        return failure(Kind::Directory, path);
    const FileType type = S_ISFIFO(info.st_mode) ? FileType::Fifo
            : S_ISSOCK(info.st_mode)             ? FileType::Socket
            : S_ISCHR(info.st_mode)              ? FileType::CharacterDevice
            : S_ISBLK(info.st_mode)              ? FileType::BlockDevice
                                                 : FileType::Unknown;
    return finding(Kind::SpecialFile, path, type);
}

// Reads exactly `size` bytes at `offset`.
bool readAt(int fd, void *into, std::size_t size, off_t offset)
{
    auto *bytes = static_cast<unsigned char *>(into);
    while (size > 0) {
        const ssize_t got = pread(fd, bytes, size, offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        bytes += got;
        size -= static_cast<std::size_t>(got);
        offset += got;
    }
    return true;
}

// True when `length` bytes from `offset` lie within a file of `fileSize` bytes.
bool inside(std::uint64_t offset, std::uint64_t length, std::uint64_t fileSize)
{
    return offset <= fileSize && length <= fileSize - offset;
}

std::optional<LoadFailure> checkElf(const std::string &path, int fd, std::uint64_t size)
{
    const Header &own = __ehdr_start;
    Header header{};
    if (size == 0)
        return finding(Kind::NotElf, path, Malformation::EmptyFile);
    const std::size_t identified = std::min<std::uint64_t>(size, EI_NIDENT);
    if (identified < SELFMAG || !readAt(fd, header.e_ident, identified, 0)
        || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0)
        return finding(Kind::NotElf, path, Malformation::NoMagicNumber);
    if (identified == EI_NIDENT
        && (header.e_ident[EI_CLASS] != own.e_ident[EI_CLASS]
            || header.e_ident[EI_DATA] != own.e_ident[EI_DATA]))
        return finding(Kind::WrongArchitecture, path,
                       LoadFailure::OtherLayout{layout(header), layout(own)});
    if (size < sizeof header)
        return finding(Kind::Truncated, path,
                       LoadFailure::PastTheEnd{Part::ElfHeader, sizeof header, size});
    if (!readAt(fd, &header, sizeof header, 0))
        return failure(Kind::Unreadable, path, std::strerror(errno));
    if (header.e_ident[EI_VERSION] != EV_CURRENT || header.e_version != EV_CURRENT)
        return finding(Kind::NotElf, path, Malformation::UnknownVersion);
    if (header.e_type != ET_DYN)
        return finding(Kind::NotSharedObject, path, LoadFailure::ElfType{header.e_type});
    if (header.e_machine != own.e_machine)
        return finding(Kind::WrongArchitecture, path,
                       LoadFailure::OtherMachine{header.e_machine, own.e_machine});
    if (header.e_phentsize != sizeof(SegmentHeader) || header.e_phnum == 0
        || header.e_phnum == PN_XNUM)
        return finding(Kind::NotElf, path, Malformation::ProgramHeaders);
    const std::uint64_t segmentsLength = std::uint64_t(header.e_phnum) * header.e_phentsize;
    if (!inside(header.e_phoff, segmentsLength, size))
        return finding(Kind::Truncated, path,
                       LoadFailure::PastTheEnd{Part::ProgramHeaders,
                                               header.e_phoff + segmentsLength, size});
    std::vector<SegmentHeader> segments(header.e_phnum);
    if (!readAt(fd, segments.data(), segmentsLength, static_cast<off_t>(header.e_phoff)))
        return failure(Kind::Unreadable, path, std::strerror(errno));
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const SegmentHeader &segment = segments[i];
        if (!inside(segment.p_offset, segment.p_filesz, size))
            return finding(Kind::Truncated, path,
                           LoadFailure::PastTheEnd{Part::Segment,
                                                   segment.p_offset + segment.p_filesz, size, i});
    }
    if (header.e_shoff != 0) {
        if (header.e_shentsize != sizeof(SectionHeader))
            return finding(Kind::NotElf, path, Malformation::SectionHeaders);
        // With more sections than e_shnum holds, it is 0 and the first
        // entry holds the count: that entry at least must be there.
        const std::uint64_t sectionsLength =
                std::uint64_t(header.e_shnum == 0 ? 1 : header.e_shnum) * header.e_shentsize;
        if (!inside(header.e_shoff, sectionsLength, size))
            return finding(Kind::Truncated, path,
                           LoadFailure::PastTheEnd{Part::SectionHeaders,
                                                   header.e_shoff + sectionsLength, size});
    }
    return std::nullopt;
}

} // namespace

std::optional<LoadFailure> checkLibraryFile(const std::string &path)
{
    struct stat info {};
    if (stat(path.c_str(), &info) != 0)
        return systemFailure(path, errno);
    if (auto problem = notRegular(path, info))
        return problem;
    const FileDescriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0)
        return systemFailure(path, errno);
    // What was opened may not be what stat saw.
    if (fstat(file.get(), &info) != 0)
        return systemFailure(path, errno);
    if (auto problem = notRegular(path, info))
        return problem;
    return checkElf(path, file.get(), static_cast<std::uint64_t>(info.st_size));
}

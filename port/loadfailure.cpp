// SPDX-License-Identifier: MIT
// The English account of a failure to load libport.so.
#include "loadfailure.h"

namespace {

std::string joined(const std::vector<std::string> &names)
{
    std::string text;
    for (const std::string &name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text;
}

} // namespace

std::string LoadFailure::describe() const
{
    switch (kind) {
    case Kind::NoProgramFolder:
        return "libport.so not found: the program's own folder cannot be told";
    case Kind::NotFound:
        return "libport.so not found; looked for " + joined(names);
    case Kind::NoAccess:
        return path + ": permission denied";
    case Kind::Unreadable:
        return path + ": cannot be read: " + detail;
    case Kind::Directory:
        return path + ": is a folder, not a library";
    case Kind::SpecialFile:
        return path + ": not a regular file but " + detail;
    case Kind::NotElf:
        return path + ": not an ELF shared library (" + detail + ")";
    case Kind::WrongArchitecture:
        return path + ": built for another machine (" + detail + ")";
    case Kind::NotSharedObject:
        return path + ": an ELF file but not a shared library (" + detail + ")";
    case Kind::Truncated:
        return path + ": truncated: " + detail;
    case Kind::LoadFailed:
        return path + ": cannot be loaded: " + detail;
    case Kind::MissingOperations:
        return path + ": lacks " + (names.size() == 1 ? "the operation " : "the operations ")
                + joined(names);
    }
    return path;
}

// SPDX-License-Identifier: MIT
// Loading of libport.so by absolute path and resolution of its operations.
#include "portlibrary.h"

#include "port.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <type_traits>

namespace {

#define TILVANO_PORT_OPERATIONS(X) \
    X(OPENCOM) X(CLOSECOM) X(TXD) X(RTS) X(DTR) X(DSR) X(TIMEINIT) X(TIMEREAD) X(REALTIME)
// Those a library may lack; their slots then stay null.
#define TILVANO_PORT_OPTIONAL_OPERATIONS(X) X(PORTERROR) X(PORTWARNINGS) X(DSRCHANGES) X(DSRCEILING)

// Module1's slots must match the library's declarations exactly.
#define TILVANO_CHECK_TYPE(name) \
    static_assert(std::is_same_v<decltype(Module1::name), decltype(&::name)>, \
                  "Module1::" #name " does not match port.h");
TILVANO_PORT_OPERATIONS(TILVANO_CHECK_TYPE)
TILVANO_PORT_OPTIONAL_OPERATIONS(TILVANO_CHECK_TYPE)
#undef TILVANO_CHECK_TYPE

constexpr char libraryName[] = "libport.so";

std::string executableDir()
{
    std::string path(4096, '\0');
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= path.size())
        return {};
    path.resize(static_cast<std::size_t>(length));
    return path.substr(0, path.rfind('/'));
}

bool exists(const std::string &path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0;
}

template <typename Slot>
void resolve(void *handle, const char *name, Slot &slot, std::vector<std::string> &missing)
{
    slot = reinterpret_cast<Slot>(dlsym(handle, name));
    if (!slot)
        missing.emplace_back(name);
}

std::string joined(const std::vector<std::string> &names)
{
    std::string text;
    for (const std::string &name : names)
        text += (text.empty() ? "" : ", ") + name;
    return text;
}

} // namespace

void PortLibrary::Closer::operator()(void *handle) const
{
    dlclose(handle);
}

std::vector<std::string> PortLibrary::defaultCandidates()
{
    const std::string dir = executableDir();
    if (dir.empty())
        return {};
    return {dir + '/' + libraryName,
            dir + '/' + TILVANO_PORT_RELATIVE_DIR + '/' + libraryName};
}

PortLibrary::PortLibrary(const std::vector<std::string> &candidates)
{
    for (const std::string &path : candidates) {
        if (!path.empty() && path.front() == '/' && exists(path)) {
            load(path);
            return;
        }
    }
    std::string searched;
    for (const std::string &path : candidates)
        searched += "\n" + path;
    m_error = std::string("Knjižnice ") + libraryName + " ni mogoče najti. Iskano je bilo:"
            + (searched.empty() ? std::string("\n(mape programa ni mogoče določiti)") : searched);
}

void PortLibrary::load(const std::string &path)
{
    m_handle.reset(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL));
    if (!m_handle) {
        const char *reason = dlerror();
        m_error = "Knjižnice " + path + " ni mogoče naložiti: " + (reason ? reason : "");
        return;
    }
    Module1 module;
    std::vector<std::string> missing;
#define TILVANO_RESOLVE(name) resolve(m_handle.get(), #name, module.name, missing);
    TILVANO_PORT_OPERATIONS(TILVANO_RESOLVE)
#undef TILVANO_RESOLVE
#define TILVANO_RESOLVE_OPTIONAL(name) \
    module.name = reinterpret_cast<decltype(module.name)>(dlsym(m_handle.get(), #name));
    TILVANO_PORT_OPTIONAL_OPERATIONS(TILVANO_RESOLVE_OPTIONAL)
#undef TILVANO_RESOLVE_OPTIONAL
    if (!missing.empty()) {
        m_handle.reset();
        m_error = "Knjižnica " + path + (missing.size() == 1 ? " nima operacije " : " nima operacij ")
                + joined(missing) + ".";
        return;
    }
    m_module = module;
}

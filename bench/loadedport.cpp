// SPDX-License-Identifier: MIT
// The built libport.so, loaded by its path as the program loads it, and a
// way to open one of its simulated sources as COM2.
#include "loadedport.h"

#include <cstdlib>
#include <dlfcn.h>

namespace {

template<typename Function>
void resolve(void *handle, const char *name, Function *&slot, std::string &error)
{
    slot = reinterpret_cast<Function *>(dlsym(handle, name));
    if (!slot && error.empty())
        error = std::string("missing ") + name;
}

} // namespace

LoadedPort::LoadedPort(const std::string &path)
    : m_handle(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL))
{
    if (!m_handle) {
        m_error = dlerror();
        return;
    }
    resolve(m_handle, "OPENCOM", m_table.OPENCOM, m_error);
    resolve(m_handle, "CLOSECOM", m_table.CLOSECOM, m_error);
    resolve(m_handle, "TXD", m_table.TXD, m_error);
    resolve(m_handle, "RTS", m_table.RTS, m_error);
    resolve(m_handle, "DTR", m_table.DTR, m_error);
    resolve(m_handle, "DSR", m_table.DSR, m_error);
    resolve(m_handle, "TIMEINIT", m_table.TIMEINIT, m_error);
    resolve(m_handle, "TIMEREAD", m_table.TIMEREAD, m_error);
    resolve(m_handle, "REALTIME", m_table.REALTIME, m_error);
}

LoadedPort::~LoadedPort()
{
    if (m_handle) {
        if (m_table.CLOSECOM)
            m_table.CLOSECOM();
        dlclose(m_handle);
    }
}

bool LoadedPort::openSim(const std::string &source) const
{
    setenv("PORT_COM1", "/nonexistent/tilvano-bench-COM1", 1);
    setenv("PORT_COM2", source.c_str(), 1);
    return m_table.OPENCOM("COM2,1200,N,8,1") != 0;
}

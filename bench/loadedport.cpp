// SPDX-License-Identifier: MIT
// The built libport.so, loaded by its path through the program's own
// loader, and a way to open a source that stands for no real port as COM2.
#include "loadedport.h"

#include "comport.h"

#include <cstdlib>

LoadedPort::LoadedPort(const std::string &path)
    : m_library({path})
{
    // Both ports are mapped before the library is used, so that no real
    // device is ever opened; COM1 leads nowhere.
    setenv("PORT_COM1", "/nonexistent/tilvano-bench-COM1", 1);
    setenv("PORT_COM2", "sim:555", 1);
}

bool LoadedPort::openSource(const std::string &source) const
{
    setenv("PORT_COM2", source.c_str(), 1);
    return table().OPENCOM(ComPort::com2Settings) != 0;
}

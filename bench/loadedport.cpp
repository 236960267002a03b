// SPDX-License-Identifier: MIT
// The built libport.so, loaded by its path through the program's own
// loader, and a way to open one of its simulated sources as COM2.
#include "loadedport.h"

#include <cstdlib>

LoadedPort::LoadedPort(const std::string &path)
    : m_library({path})
{
}

bool LoadedPort::openSim(const std::string &source) const
{
    setenv("PORT_COM1", "/nonexistent/tilvano-bench-COM1", 1);
    setenv("PORT_COM2", source.c_str(), 1);
    return table().OPENCOM("COM2,1200,N,8,1") != 0;
}

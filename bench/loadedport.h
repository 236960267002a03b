// SPDX-License-Identifier: MIT
// The built libport.so, loaded by its path through the program's own
// loader, and a way to open one of its simulated sources as COM2.
#pragma once

#include "librarytexts.h"
#include "portlibrary.h"

#include <string>

class LoadedPort
{
public:
    explicit LoadedPort(const std::string &path);

    // Empty when every operation resolved, else what went wrong.
    std::string error() const { return Texts::Library::failureLine(m_library.failure()); }
    // The loader's table.
    const Module1 &table() const { return m_library.module(); }

    // Maps COM2 to a simulated source such as "sim:555" and opens it; true
    // when it opened.
    bool openSim(const std::string &source) const;

private:
    PortLibrary m_library;
};

// SPDX-License-Identifier: MIT
// The built libport.so, loaded by its path through the program's own
// loader, and a way to open one of its sources that stand for no real port
// (a simulated one, libsigrok's demo analyzer) as COM2.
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

    // Maps COM2 to a source such as "sim:555" or "sigrok:demo/D4@1216000"
    // and opens it; true when it opened.
    bool openSource(const std::string &source) const;

private:
    PortLibrary m_library;
};

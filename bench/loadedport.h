// SPDX-License-Identifier: MIT
// The built libport.so, loaded by its path as the program loads it, and a
// way to open one of its simulated sources as COM2.
#pragma once

#include "port/module1.h"

#include <string>

class LoadedPort
{
public:
    explicit LoadedPort(const std::string &path);
    ~LoadedPort();
    LoadedPort(const LoadedPort &) = delete;
    LoadedPort &operator=(const LoadedPort &) = delete;

    // Empty when every operation resolved, else what went wrong.
    const std::string &error() const { return m_error; }
    const Module1 &table() const { return m_table; }

    // Maps COM2 to a simulated source such as "sim:555" (COM1 to nothing)
    // and opens it; true when it opened.
    bool openSim(const std::string &source) const;

private:
    void *m_handle = nullptr;
    Module1 m_table;
    std::string m_error;
};

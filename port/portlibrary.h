// SPDX-License-Identifier: MIT
// PortLibrary: loads libport.so from the program's own folders and fills
// Module1 with its nine operations and whichever optional ones it has, or
// says in Slovenian why it cannot.
#pragma once

#include "module1.h"

#include <memory>
#include <string>
#include <vector>

class PortLibrary
{
public:
    // The places libport.so is looked for, in order: the folder of the running
    // program, then the program's private library folder beside it.
    static std::vector<std::string> defaultCandidates();

    // Loads the first candidate that exists; the others are not tried.
    explicit PortLibrary(const std::vector<std::string> &candidates = defaultCandidates());

    bool isLoaded() const { return m_error.empty(); }
    const Module1 &module() const { return m_module; }
    // Empty when loaded, otherwise a message for the user.
    const std::string &error() const { return m_error; }

private:
    struct Closer
    {
        void operator()(void *handle) const;
    };

    void load(const std::string &path);

    std::unique_ptr<void, Closer> m_handle;
    Module1 m_module;
    std::string m_error;
};

// SPDX-License-Identifier: MIT
// PortLibrary: loads libport.so from the program's own folders and fills
// Module1 with its nine operations and the optional ones it has, or says
// what kept it from doing so.
#pragma once

#include "loadfailure.h"
#include "module1.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class PortLibrary
{
public:
    // The places libport.so is looked for, in order: the folder of the running
    // program, then the program's private library folder beside it. Empty
    // when the program's folder cannot be told.
    static std::vector<std::string> defaultCandidates();

    // Loads the first candidate that exists, or cannot be looked at; the
    // others are not tried. A relative path is never used. The file is
    // checked before the dynamic loader opens it (see libraryfile.h).
    explicit PortLibrary(const std::vector<std::string> &candidates = defaultCandidates());

    bool isLoaded() const { return !m_failure; }
    const Module1 &module() const { return m_module; }
    // Set when the library cannot be used.
    const std::optional<LoadFailure> &failure() const { return m_failure; }

private:
    struct Closer
    {
        void operator()(void *handle) const;
    };

    void load(const std::string &path);
    void fail(LoadFailure failure);

    std::unique_ptr<void, Closer> m_handle;
    Module1 m_module;
    std::optional<LoadFailure> m_failure;
};

// SPDX-License-Identifier: MIT
// The benchmark's own environment with the mappings put over it.
#include "childenvironment.h"

#include <cstring>
#include <iterator>

extern char **environ;

namespace {

const char *const overrides[] = {"QT_QPA_PLATFORM=offscreen",
                                 "PORT_COM1=/nonexistent/tilvano-bench-COM1", "PORT_COM2=sim:555"};

} // namespace

std::vector<std::string> mappedEnvironment()
{
    std::vector<std::string> environment;
    for (char **entry = environ; *entry; ++entry) {
        bool overridden = false;
        for (const char *override : overrides) {
            const std::size_t nameLength = std::strchr(override, '=') - override + 1;
            overridden = overridden || std::strncmp(*entry, override, nameLength) == 0;
        }
        if (!overridden)
            environment.emplace_back(*entry);
    }
    environment.insert(environment.end(), std::begin(overrides), std::end(overrides));
    return environment;
}

std::vector<char *> pointersTo(std::vector<std::string> &texts)
{
    std::vector<char *> pointers;
    for (auto &text : texts)
        pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}


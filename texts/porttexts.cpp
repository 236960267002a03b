// SPDX-License-Identifier: MIT
// The line of a port that would not open.
#include "porttexts.h"

#include "escaped.h"

namespace Texts::Port {

std::string notOpened(const std::string &port, const std::string &variable,
                      const std::string &source)
{
    const std::string mapping = source.empty()
            ? std::string()
            : " (mapped to " + escaped(source) + " by " + variable + ")";
    return port + mapping + " could not be opened; this libport.so does not say why";
}

} // namespace Texts::Port

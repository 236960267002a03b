// SPDX-License-Identifier: MIT
// The English lines of a port that could not be opened, where the library
// does not say why, for the window's standard error and tilvano-count.
#pragma once

#include <string>

namespace Texts::Port {

// The window's line: "COM2 could not be opened; this libport.so does not say
// why", with "(mapped to SOURCE by PORT_COM2)" after the port's name where
// `source` is not empty.
std::string notOpened(const std::string &port, const std::string &variable,
                      const std::string &source);

// tilvano-count's mapping text where PORT_COMn sets none.
inline constexpr char mappingNotFromEnvironment[] = "ports.conf or default";
// tilvano-count's line: "cannot open COM2 (mapping: sim:555)".
std::string countNotOpened(const std::string &port, const std::string &mapping);

} // namespace Texts::Port

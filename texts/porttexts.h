// SPDX-License-Identifier: MIT
// The English line of a port that could not be opened, where the library
// does not say why, on the standard error of both programs; and what
// tilvano-count's rows give as the mapping where it cannot tell it.
#pragma once

#include <string>

namespace Texts::Port {

// The line: "COM2 could not be opened; this libport.so does not say
// why", with "(mapped to SOURCE by PORT_COM2)" after the port's name where
// `source` is not empty, SOURCE escaped.
std::string notOpened(const std::string &port, const std::string &variable,
                      const std::string &source);

// tilvano-count's mapping text where PORT_COMn sets none.
inline constexpr char mappingNotFromEnvironment[] = "ports.conf or default";

} // namespace Texts::Port

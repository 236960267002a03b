// SPDX-License-Identifier: MIT
// The names the two programs go by in their help, version and
// standard-error lines, and the form of such a line.
#pragma once

#include <string>

namespace Texts {

inline constexpr char windowProgram[] = "tilvano";
inline constexpr char countProgram[] = "tilvano-count";

// "tilvano-count: " + text and the line's end: how either program says
// something on standard error.
inline std::string programLine(const char *program, const std::string &text)
{
    return std::string(program) + ": " + text + '\n';
}

} // namespace Texts

// SPDX-License-Identifier: MIT
// The names the two programs go by in their help, version and
// standard-error lines.
#pragma once

namespace Texts {

inline constexpr char windowProgram[] = "tilvano";
inline constexpr char countProgram[] = "tilvano-count";

} // namespace Texts

// SPDX-License-Identifier: MIT
// The name tilvano-count goes by in its help, version and standard-error
// lines.
#pragma once

inline constexpr char programName[] = "tilvano-count";

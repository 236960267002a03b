// SPDX-License-Identifier: MIT
// terminalColumns: how many columns the terminal a descriptor leads to has,
// asked anew each time, so that a window resized meanwhile counts.
#pragma once

#include <cstddef>

// Where the terminal does not say (not a terminal, or a size of 0), the
// columns terminals have by default.
inline constexpr std::size_t defaultTerminalColumns = 80;

std::size_t terminalColumns(int fd);

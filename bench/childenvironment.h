// SPDX-License-Identifier: MIT
// The environment of the programs the benchmark starts: its own, with both
// ports mapped (COM2 to sim:555, COM1 to nothing) and Qt's offscreen platform.
#pragma once

#include <string>
#include <vector>

std::vector<std::string> mappedEnvironment();

// argv- or envp-style pointers into `texts`, ended by a null pointer.
std::vector<char *> pointersTo(std::vector<std::string> &texts);

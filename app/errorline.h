// SPDX-License-Identifier: MIT
// One English line on standard error, led by the program's name, as
// "tilvano: COM2 could not be opened; ...".
#pragma once

#include <string>

// Writes "tilvano: " + text and a line end in one go; a standard error that
// cannot be written to is let be.
void printErrorLine(const std::string &text);

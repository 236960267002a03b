// SPDX-License-Identifier: MIT
// One line on standard error, named after the program.
#include "errorline.h"

#include "programnames.h"
#include "writeall.h"

#include <unistd.h>

void printErrorLine(const std::string &text)
{
    writeAll(STDERR_FILENO, Texts::programLine(Texts::windowProgram, text));
}

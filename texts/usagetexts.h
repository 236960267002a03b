// SPDX-License-Identifier: MIT
// The usage errors both programs' command lines share, worded alike; each
// goes on standard error after the program's name.
#pragma once

#include <string>

namespace Texts::Usage {

// A word on the command line that is no option; shown escaped.
std::string unexpectedArgument(const std::string &argument);
// The line after any usage error: "try 'tilvano --help' for more information".
std::string tryHelp(const char *program);

} // namespace Texts::Usage

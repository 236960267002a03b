// SPDX-License-Identifier: MIT
// The shared usage errors, with what came from the command line escaped.
#include "usagetexts.h"

#include "escaped.h"

namespace Texts::Usage {

std::string unexpectedArgument(const std::string &argument)
{
    return "unexpected argument '" + escaped(argument) + "'";
}

std::string tryHelp(const char *program)
{
    return std::string("try '") + program + " --help' for more information";
}

} // namespace Texts::Usage

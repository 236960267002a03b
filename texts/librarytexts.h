// SPDX-License-Identifier: MIT
// Why libport.so cannot be used: the window's message in Slovenian, and the
// English line for standard error and test output. The system's own words
// (the loader's, the file system's) stay as they come.
#pragma once

#include "loadfailure.h"

#include <optional>
#include <string>

namespace Texts::Library {

// The message box's text.
std::string failureMessage(const LoadFailure &failure);
// One English line.
std::string failureLine(const LoadFailure &failure);
// The same, or an empty line where nothing failed.
std::string failureLine(const std::optional<LoadFailure> &failure);

} // namespace Texts::Library

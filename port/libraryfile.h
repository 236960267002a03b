// SPDX-License-Identifier: MIT
// A look at a candidate libport.so before the dynamic loader gets it, so that
// a file it would hang on or crash over is refused with a reason instead.
#pragma once

#include "loadfailure.h"

#include <optional>
#include <string>

// Nothing when the file at `path` is a regular file holding an ELF shared
// library for this program's machine whose headers and segments all lie
// inside the file; otherwise what is wrong with it (NotFound when there is
// no such file). Opens nothing but a regular file, and that without
// blocking.
std::optional<LoadFailure> checkLibraryFile(const std::string &path);

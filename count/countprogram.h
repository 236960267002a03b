// SPDX-License-Identifier: MIT
// The run of tilvano-count: the command line, the port library, the port,
// the gates; each failure said on standard error, with its exit status.
#pragma once

#include "module1.h"
#include "options.h"

#include <QStringList>

#include <string>
#include <vector>

// Exit statuses: 0 done (also when stopped by a signal or when the reader of
// the rows went away), 1 a failure, 2 a wrong command line.
int runCountProgram(const QStringList &arguments,
                    const std::vector<std::string> &libraryCandidates);

// The part after the library is loaded, over its operations: stop signals
// caught, the port opened, gates run, the port closed, on every way out.
int countOnPort(const Options &options, const Module1 &port, int out, int err);

// SPDX-License-Identifier: MIT
// Order of the run: the signals are caught before the port opens, so that
// from the open on every way out passes its close.
#include "countprogram.h"

#include "countrun.h"
#include "counttexts.h"
#include "gatecounter.h"
#include "librarytexts.h"
#include "portlibrary.h"
#include "portsession.h"
#include "programnames.h"
#include "stopsignals.h"
#include "writeall.h"

#include <unistd.h>

namespace {

int fail(int err, const std::string &reason, int status = 1)
{
    writeAll(err, std::string(Texts::countProgram) + ": " + reason + '\n');
    return status;
}

} // namespace

int runCountProgram(const QStringList &arguments,
                    const std::vector<std::string> &libraryCandidates)
{
    const CommandLine line = parseCommandLine(arguments);
    switch (line.action) {
    case CommandLine::Action::Help:
    case CommandLine::Action::Version:
        writeAll(STDOUT_FILENO, line.text + (line.text.back() == '\n' ? "" : "\n"));
        return 0;
    case CommandLine::Action::Error:
        return fail(STDERR_FILENO, line.text + '\n' + Texts::Count::tryHelp(), 2);
    case CommandLine::Action::Run:
        break;
    }
    const PortLibrary library(libraryCandidates);
    if (!library.isLoaded())
        return fail(STDERR_FILENO,
                    Texts::Count::libraryUnusable(Texts::Library::failureLine(*library.failure())));
    return countOnPort(line.options, library.module(), STDOUT_FILENO, STDERR_FILENO);
}

int countOnPort(const Options &options, const Module1 &port, int out, int err)
{
    GateCounter counter(port);
    const StopSignals stopSignals;
    const PortSession session(port, options.port, options.source);
    if (!session.isOpen())
        return fail(err, session.failure());
    const RunSetup setup{session.name(), session.mapping(), options.gate, options.count,
                         options.format};
    return runGates(counter, setup, out, err, stopSignals.requested());
}

// SPDX-License-Identifier: MIT
// runGates over a ScriptedCounter in the test's own process, with what it
// wrote collected; and a pseudo-terminal for the rows to go to, as a
// terminal of a given width.
#pragma once

#include "countrun.h"
#include "scriptedcounter.h"

#include <QByteArray>

struct Output
{
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// All a file holds, read from its start.
QByteArray readAll(int fd);

// Runs gates on `counter`; rows to `out` when given, else to a file.
Output run(ScriptedCounter &counter, RunSetup setup, StopFlag stop,
           int out = -1);

// COM2 mapped to `mapping`, 1 s gates.
RunSetup setupFor(Options::Format format, std::int64_t count,
                  const std::string &mapping = "sim:555");

// A pseudo-terminal in raw mode: what is written to terminal() arrives
// unchanged, to be read back.
class PseudoTerminal
{
public:
    PseudoTerminal();
    ~PseudoTerminal();

    PseudoTerminal(const PseudoTerminal &) = delete;
    PseudoTerminal &operator=(const PseudoTerminal &) = delete;

    bool isValid() const { return m_terminal >= 0; }
    int terminal() const { return m_terminal; }
    // The width the terminal reports, as a resized window sets it; 0 for
    // none told.
    bool setColumns(unsigned short columns);
    // Closes terminal() and returns all that was written to it.
    QByteArray closeAndReadAll();

private:
    int m_master = -1;
    int m_terminal = -1;
};
